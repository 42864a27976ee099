// Public routines of picture segments, named parts and picture buffers.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace korvel {

// Begins picture segment ID (1 to 268,435,455) on the current device; the
// viewport and window set so far travel with it.
void BGNPIC(int32_t ID);
// Ends the open segment (open names are closed with a warning).
void ENDPIC();
// Begins named part NAME (1 to 4,095; at most 10 open) and ends the
// innermost one.
void BGNNAM(int32_t NAME);
void ENDNAM();
// BGNNAM for each of NAMES in turn, and ENDNAM COUNT times: the same calls,
// counted and reported each as its own, for the names round every item of
// a picture.
void BeginNames(std::span<const int32_t> names);
void EndNames(int32_t count);
// Retained mode for the following segments: 0 off, 1 on.
void RETAIN(int32_t FLAG);
// Brings the current device's picture up to date (MODE 0 or 1).
void UPDAT(int32_t MODE);

// Registers BUFFER (its first LENGTH words, at least 500) as the picture
// buffer that receives the stored segments; code 22 when it is registered
// already. The array stays the caller's and must outlive its registration.
void NITBUF(std::span<int32_t> BUFFER, int32_t LENGTH);
// NITBUF for an array whose first LENGTH words are 0 already (as calloc
// gives them): the same checks, counting and registration, without
// clearing the words again.
void RegisterZeroedBuffer(std::span<int32_t> buffer, int32_t length);
// Takes a registered buffer back; its stored segments are deleted on their
// devices.
void RLSBUF(std::span<int32_t> BUFFER);
// Makes stored segment ID detectable for picking (1) or not (0).
void LPSPIC(int32_t ID, int32_t DETECTABLE);

// For tests and the replay: the directory of the buffer at ADDRESS (key and
// record index, in key order), and the record index of a stored segment of
// DEVICE (index 1 to 4), 0 when it is not stored.
std::vector<std::pair<int32_t, int32_t>> GraphicsBufferDirectory(int32_t address);
int32_t GraphicsFindSegment(int32_t device, int32_t identifier);

}  // namespace korvel
