#include "vectors/startup.hpp"

#include "stream/registry.hpp"
#include "stream/typenumbers.hpp"
#include "vectors/collection.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"
#include "vectors/realitem.hpp"
#include "vectors/vecerror.hpp"

void initvectors()
{
    vecerror = 0;
    registertype<realitem>(realitemnumber);
    registerloadonly<collection>(collectionnumber);
    registertype<dynavec>(dynavecnumber);
    registertype<dynamat>(dynamatnumber);
}
