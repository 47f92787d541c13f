#include "core/neuron.hpp"

neuron::neuron(std::uint8_t n, double activation0, double newoutput0)
    : activation(activation0), newoutput(newoutput0)
{
    setsignal(n);
}

void neuron::setsignal(std::uint8_t n)
{
    signal = n;
    transfer = signalfunction(false, n);
    derivative = signalfunction(true, n);
}

void neuron::fire(double x)
{
    activation = x;
    if (transfer) newoutput = transfer(gain * x);
}
