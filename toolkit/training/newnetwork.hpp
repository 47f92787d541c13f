#pragma once

#include <cstdint>
#include <memory>

class backpropnet;

// A new network and the parameters a run takes when nobody sets others: the
// same in every program, so that the same seed gives the same network and
// the same run whichever program made it.

// Learning rate and momentum of a run (the Parameters dialog's first values).
inline constexpr double default_learnrate = 0.5;
inline constexpr double default_momentum = 0.8;
inline constexpr double default_maxerror = 0.1;
inline constexpr std::int32_t default_maxiterations = 20000;

// A network of the sizes given as New builds it: learning rate and momentum
// 0.5 until a run applies its own, every weight shaken by up to 0.1 from the
// toolkit's generator, sigmoid neurons until the caller sets the transfer
// functions. None when it could not be built (neterror says why).
std::unique_ptr<backpropnet> make_new_network(std::int16_t ninput, std::int16_t nhidden,
                                              std::int16_t noutput);
