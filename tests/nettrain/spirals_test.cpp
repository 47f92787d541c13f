// examples/README.md's two spirals: the command it gives for two hidden
// layers classifies as many patterns right as it says. The whole run, so that
// the figure is the one the command gives (a few seconds in a release build).

#include <gtest/gtest.h>

#include <string>

#include "nettrain/runnettrain.hpp"

using namespace nettest;

namespace {

TEST(NettrainSpirals, TwoHiddenLayersGiveTheReadmesFigure)
{
    folder dir;
    writefile(dir / "spirals.dat", example("spirals.dat"));
    const result r = dir.run("train 2-8-8-2 spirals.dat --seed 1 --transfer tanh,tanh,sigmoid "
                             "--rate 0.001 --momentum 0.9 --max-error 10 --max-epochs 15000");
    ASSERT_EQ(r.exitcode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Stopped at epoch 15001: the iteration limit 15000 was passed", 0), 0u)
        << r.out;
    EXPECT_NE(r.out.find("\nClassified right: 286 of 300 (95.3%).\n"), std::string::npos) << r.out;
}

} // namespace
