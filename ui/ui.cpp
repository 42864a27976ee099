// User-interface environment: menu tree, data buffer, line mode.
