/*
 * Builds neurons, fires them and moves them to and from an object stream. setsignal is where
 * signal and both function pointers are made to agree; the constructor calls it, and load goes
 * through the constructor.
 */
#include "core/neuron.hpp"

#include <string>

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

std::unique_ptr<neuron> neuron::load(objstream& s)
{
    const std::uint8_t n = s.get_u8();
    const double gain = s.get_f64();
    const double activation = s.get_f64();
    const double newoutput = s.get_f64();
    // The constructor always starts gain at 1.0, so the stored gain is put back after
    // construction.
    auto m = std::make_unique<neuron>(n, activation, newoutput);
    m->gain = gain;
    m->output = s.get_f64();
    m->delta = s.get_f64();
    m->prevdelta = s.get_f64();
    // The neuron is still returned and can be destroyed; the stream's damage mark is what makes
    // the read fail.
    if (m->transfer == nullptr) s.mark_damaged("neuron with transfer number " + std::to_string(n));
    return m;
}

void neuron::store(objstream& s) const
{
    s.put_u8(signal);
    for (double x : {gain, activation, newoutput, output, delta, prevdelta})
        s.put_f64(x);
}
