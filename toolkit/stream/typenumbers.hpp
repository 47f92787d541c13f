#pragma once

#include <cstdint>

// The stream type number of every persistent class: the first int16 of each
// object record. 0 is the record of a missing object and never a type number.
inline constexpr std::int16_t no_object_number = 0;
inline constexpr std::int16_t neuron_number = 11400;
inline constexpr std::int16_t neuralnet_number = 11401;
inline constexpr std::int16_t backpropnet_number = 11402;
// A network of 1 to 8 hidden layers (backprop/layerednet.hpp).
inline constexpr std::int16_t layerednet_number = 11403;
// A network with the encoding of the table it was trained on.
inline constexpr std::int16_t encodednet_number = 11410;
inline constexpr std::int16_t realitem_number = 11500;
inline constexpr std::int16_t dynavec_number = 11501;
inline constexpr std::int16_t dynamat_number = 11502;
inline constexpr std::int16_t collection_number = 50;
