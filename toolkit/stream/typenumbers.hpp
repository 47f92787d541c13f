#pragma once

#include <cstdint>

// The stream type number of every persistent class: the first int16 of each
// object record. 0 is the record of a missing object and never a type number.
inline constexpr std::int16_t noobjectnumber = 0;
inline constexpr std::int16_t neuronnumber = 11400;
inline constexpr std::int16_t neuralnetnumber = 11401;
inline constexpr std::int16_t backpropnetnumber = 11402;
inline constexpr std::int16_t realitemnumber = 11500;
inline constexpr std::int16_t dynavecnumber = 11501;
inline constexpr std::int16_t dynamatnumber = 11502;
inline constexpr std::int16_t collectionnumber = 50;
