// Session and commands: filled in as the program grows.
