// Record space of the current directory: blocks of words handed out from a
// free list (next fit, boundary tags for merging) or from the high-water
// mark, which only grows. Space is never given back to the file.
//
// Space words of the directory control area (offsets from its first word c):
//   c+4 SZDIR  high-water mark, the first never-used word (always even)
//   c+5 IADEL  head of the circular, doubly linked free list, -1 when empty
//   c+6 SDDIR  words in free blocks
//   c+7 NDDIR  number of free blocks
//   c+8 MXDEL  largest free block (an upper bound)
//   c+9 SZMIN  smallest remainder worth keeping free
// Blocks never cross a page boundary unless they are longer than 4096
// words; those are whole pages starting on a page boundary.
#pragma once

#include <cstdint>

namespace korvel {

// Allocates a block of at least LW words (LW out: the words given; odd
// requests are raised by one, requests above 4096 to whole pages). LOC is
// the index of the block's word 1 in the page area (the block is resident),
// IAREC its address with the reuse tag. STATUS 0, -9 when the directory's
// size limit would be passed (reported as information), or the status of a
// failed frame or file-page allocation; IAREC is then -1. The header is the
// caller's to write. IDTAB is not used for the choice.
void QBIDAL(int IDTAB, int& LW, int64_t& LOC, int& IAREC, int& STATUS);

// Frees the block at LOC with address IAREC into the free list, merging it
// with a free neighbour in the same page. A damaged neighbour tag is error
// -3 (fatal) and the block is not freed.
void QBIDLB(int64_t LOC, int IAREC);

}  // namespace korvel
