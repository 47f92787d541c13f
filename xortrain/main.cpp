#include "vectors/startup.hpp"

int main()
{
    initvectors();
    return 0;
}
