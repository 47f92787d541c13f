// What the panes show under the mouse, without Qt: the Hinton diagram's
// cells and the network diagram's nodes and lines found from a point, the
// texts their tooltips give, and the names of the decision map's legend.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "backprop/backpropnet.hpp"
#include "backprop/startup.hpp"
#include "core/random.hpp"
#include "session/decisionmap.hpp"
#include "session/hintonweights.hpp"
#include "session/netactivations.hpp"
#include "session/netdiagram.hpp"
#include "session/neuronnames.hpp"

namespace {

struct shape {
    std::int16_t nin, nhidden, nout;
};

class panemodels : public ::testing::Test {
protected:
    static void SetUpTestSuite() { init_toolkit(); }
};

// A network of the shape, its weights spread over -1 .. 1.
std::unique_ptr<backpropnet> shaken(shape s)
{
    seed_random(5);
    auto net = std::make_unique<backpropnet>(s.nin, s.nhidden, s.nout, 0.5, 0.5);
    net->shake(1.0);
    return net;
}

// A 2-2-1 network whose weights are all zero but the ones set.
std::unique_ptr<backpropnet> zeroed(shape s)
{
    auto net = std::make_unique<backpropnet>(s.nin, s.nhidden, s.nout, 0.5, 0.5);
    const int n = net->count();
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            net->weights->put(static_cast<std::int16_t>(i), static_cast<std::int16_t>(j), 0.0);
    return net;
}

// The weight from sender (0-based; senders is the bias) to receiver of a
// block, as the network holds it.
double weight_of(const backpropnet& net, weightblock block, int sender, int receiver)
{
    const bool first = block == weightblock::inputhidden;
    const int senders = first ? net.ninput : net.nhidden;
    const int from = sender == senders ? net.count() : (first ? 1 : net.firsthidden()) + sender;
    const int to = (first ? net.firsthidden() : net.firstoutput()) + receiver;
    return net.weights->get(static_cast<std::int16_t>(from), static_cast<std::int16_t>(to));
}

// ---- Names ----

struct namecase {
    int layer, first, last, count;
    const char* name;
};

class neuronnames : public ::testing::TestWithParam<namecase> {};

TEST_P(neuronnames, NamesTheNeuronsAsTheUserCountsThem)
{
    const namecase& c = GetParam();
    EXPECT_EQ(neurons_name(c.layer, c.first, c.last, c.count), c.name);
}

INSTANTIATE_TEST_SUITE_P(ranges, neuronnames,
                         ::testing::Values(namecase{0, 0, 0, 4, "input 1"},
                                           namecase{1, 6, 6, 8, "hidden 7"},
                                           namecase{2, 2, 2, 3, "output 3"},
                                           namecase{0, 4, 4, 4, "bias"},
                                           namecase{0, 0, 3, 64, "inputs 1\u20134"},
                                           namecase{1, 4, 5, 30, "hidden 5\u20136"},
                                           namecase{2, 0, 9, 10, "outputs 1\u201310"},
                                           namecase{0, 2, 4, 4, "inputs 3\u20134 and bias"},
                                           namecase{1, 29, 30, 30, "hidden 30 and bias"}));

// ---- Hinton diagram ----

struct panecase {
    shape net;
    double width, height;
};

void PrintTo(const panecase& c, std::ostream* out)
{
    *out << c.net.nin << '-' << c.net.nhidden << '-' << c.net.nout << " in " << c.width << " x "
         << c.height;
}

class hintonhits : public panemodels, public ::testing::WithParamInterface<panecase> {};

// Every cell's centre finds that cell, whole or grouped; the margins, the
// gap between the blocks and the room past them find none.
TEST_P(hintonhits, EveryCellIsFoundAtItsPlaceAndNothingElse)
{
    const panecase& c = GetParam();
    const auto net = shaken(c.net);
    const double top = 20.0;
    const hintonlayout l = hinton_layout(*net, c.width, c.height, top);
    ASSERT_GT(l.cell, 0.0);
    for (const weightblock which : {weightblock::inputhidden, weightblock::hiddenoutput}) {
        const hintonblock& b = l.blocks[static_cast<int>(which)];
        const double left = l.left[static_cast<int>(which)];
        ASSERT_GT(b.rows, 0);
        for (int r = 0; r < b.rows; ++r)
            for (int col = 0; col < b.cols; ++col) {
                const auto hit = l.at(left + (r + 0.5) * l.cell, top + (col + 0.5) * l.cell);
                ASSERT_TRUE(hit.has_value());
                EXPECT_EQ(hit->block, which);
                EXPECT_EQ(hit->row, r);
                EXPECT_EQ(hit->col, col);
            }
        EXPECT_FALSE(l.at(left - 1.0, top + 1.0));
        EXPECT_FALSE(l.at(left + 1.0, top - 1.0));
        EXPECT_FALSE(l.at(left + 1.0, top + l.height_of(which) + 1.0));
    }
    // The gap between the blocks and the right of the second.
    EXPECT_FALSE(l.at(l.left[0] + l.width_of(weightblock::inputhidden) + 1.0, top + 1.0));
    EXPECT_FALSE(l.at(l.left[1] + l.width_of(weightblock::hiddenoutput) + 1.0, top + 1.0));
    EXPECT_LE(l.left[1] + l.width_of(weightblock::hiddenoutput), c.width);
}

INSTANTIATE_TEST_SUITE_P(shapes, hintonhits,
                         ::testing::Values(panecase{{2, 2, 1}, 360, 200},
                                           panecase{{4, 5, 3}, 796, 220},
                                           panecase{{64, 30, 10}, 796, 220},
                                           panecase{{64, 30, 10}, 200, 120},
                                           panecase{{200, 100, 10}, 300, 150}));

// Each cell shows a weight the network holds, between the neurons the
// cell names, and the largest in magnitude of its region; the rows and
// columns cut the senders (with the bias) and the receivers into runs that
// follow one another.
TEST_P(hintonhits, EachCellShowsTheLargestWeightOfItsRegion)
{
    const panecase& c = GetParam();
    const auto net = shaken(c.net);
    const hintonlayout l = hinton_layout(*net, c.width, c.height, 20.0);
    for (const weightblock which : {weightblock::inputhidden, weightblock::hiddenoutput}) {
        const hintonblock& b = l.blocks[static_cast<int>(which)];
        EXPECT_EQ(b.rowfirst.front(), 0);
        EXPECT_EQ(b.rowlast.back(), b.senders);
        EXPECT_EQ(b.colfirst.front(), 0);
        EXPECT_EQ(b.collast.back(), b.receivers - 1);
        for (int r = 1; r < b.rows; ++r)
            EXPECT_EQ(b.rowfirst[static_cast<std::size_t>(r)],
                      b.rowlast[static_cast<std::size_t>(r - 1)] + 1);
        for (int col = 1; col < b.cols; ++col)
            EXPECT_EQ(b.colfirst[static_cast<std::size_t>(col)],
                      b.collast[static_cast<std::size_t>(col - 1)] + 1);
        for (int r = 0; r < b.rows; ++r)
            for (int col = 0; col < b.cols; ++col) {
                const std::size_t k = b.cell(r, col);
                EXPECT_EQ(b.at(r, col), weight_of(*net, which, b.from[k], b.to[k]));
                const auto ru = static_cast<std::size_t>(r), cu = static_cast<std::size_t>(col);
                EXPECT_GE(b.from[k], b.rowfirst[ru]);
                EXPECT_LE(b.from[k], b.rowlast[ru]);
                EXPECT_GE(b.to[k], b.colfirst[cu]);
                EXPECT_LE(b.to[k], b.collast[cu]);
                for (int s = b.rowfirst[ru]; s <= b.rowlast[ru]; ++s)
                    for (int t = b.colfirst[cu]; t <= b.collast[cu]; ++t)
                        EXPECT_LE(std::fabs(weight_of(*net, which, s, t)), std::fabs(b.at(r, col)));
            }
    }
}

// The tooltip names the weight's neurons and value; a cell of a region
// names the region too.
TEST_F(panemodels, HintonTipNamesTheWeightAndItsRegion)
{
    auto net = zeroed({2, 2, 1});
    net->weights->put(2, 4, 0.75);  // input 2 -> hidden 2
    net->weights->put(6, 5, -0.25); // bias -> output 1
    const hintonblock in = hinton_weights(*net, weightblock::inputhidden, 3, 2);
    const hintonblock out = hinton_weights(*net, weightblock::hiddenoutput, 3, 1);
    EXPECT_EQ(hinton_tip(in, weightblock::inputhidden, 1, 1), "input 2 \u2192 hidden 2: 0.7500");
    EXPECT_EQ(hinton_tip(in, weightblock::inputhidden, 0, 0), "input 1 \u2192 hidden 1: 0.0000");
    EXPECT_EQ(hinton_tip(out, weightblock::hiddenoutput, 2, 0), "bias \u2192 output 1: -0.2500");

    // Eight inputs in four rows of two (the bias a row of its own), four
    // hidden in two columns of two.
    auto wide = zeroed({8, 4, 1});
    wide->weights->put(6, 11, -0.9); // input 6 -> hidden 3
    wide->weights->put(5, 12, 0.5);  // input 5 -> hidden 4: the same region, smaller
    const hintonblock grouped = hinton_weights(*wide, weightblock::inputhidden, 5, 2);
    ASSERT_EQ(grouped.rows, 5);
    ASSERT_EQ(grouped.cols, 2);
    EXPECT_EQ(
        hinton_tip(grouped, weightblock::inputhidden, 2, 1),
        "input 6 \u2192 hidden 3: -0.9000 (largest of inputs 5\u20136 \u2192 hidden 3\u20134)");
    EXPECT_EQ(hinton_tip(grouped, weightblock::inputhidden, 4, 0),
              "bias \u2192 hidden 1: 0.0000 (largest of bias \u2192 hidden 1\u20132)");
}

// ---- Network diagram ----

class diagramhits : public panemodels, public ::testing::WithParamInterface<panecase> {};

// Every node is found at its centre; a drawn line is found at a point of
// it that no node and no other line comes near; far from everything,
// nothing is.
TEST_P(diagramhits, NodesAndLinesAreFoundWhereTheyAreDrawn)
{
    const panecase& c = GetParam();
    const auto net = shaken(c.net);
    const netdiagram d(netactivations(*net), nullptr);
    const diagramplacement pl = place_diagram(d, 40, 20, c.width - 48, c.height - 26);
    const std::vector<diagramedge> edges = drawn_edges(d);
    const double reach = 4.0;
    for (int k = 0; k < 3; ++k)
        for (int s = 0; s < d.slot_count(k); ++s) {
            const auto hit = diagram_hit(d, pl, edges, pl.centre(k, s, d.slot_count(k)), reach);
            ASSERT_TRUE(hit.has_value());
            EXPECT_FALSE(hit->edge.has_value());
            EXPECT_EQ(hit->layer, k);
            EXPECT_EQ(hit->slot, s);
        }
    ASSERT_FALSE(edges.empty());
    const auto distance = [&](diagrampoint p, const diagramedge& e) {
        const diagrampoint a = pl.centre(e.layer, e.from, d.slot_count(e.layer));
        const diagrampoint b = pl.centre(e.layer + 1, e.to, d.slot_count(e.layer + 1));
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t =
            std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
    };
    int found = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const diagramedge& e = edges[i];
        const diagrampoint a = pl.centre(e.layer, e.from, d.slot_count(e.layer));
        const diagrampoint b = pl.centre(e.layer + 1, e.to, d.slot_count(e.layer + 1));
        for (double t = 0.2; t <= 0.8; t += 0.02) {
            const diagrampoint p{a.x + t * (b.x - a.x) + 1.0, a.y + t * (b.y - a.y)};
            if (diagram_hit(d, pl, {}, p, reach)) continue; // on a node
            bool alone = true;
            for (std::size_t j = 0; j < edges.size(); ++j)
                if (j != i && distance(p, edges[j]) <= distance(p, e) + reach) alone = false;
            if (!alone) continue;
            const auto hit = diagram_hit(d, pl, edges, p, reach);
            ASSERT_TRUE(hit.has_value());
            ASSERT_TRUE(hit->edge.has_value());
            EXPECT_EQ(*hit->edge, i);
            ++found;
            break;
        }
    }
    // Most lines have such a point; crossings hide a few.
    EXPECT_GE(found * 2, static_cast<int>(edges.size()));
    EXPECT_FALSE(diagram_hit(d, pl, edges, {c.width + 50, c.height + 50}, reach));
    EXPECT_FALSE(diagram_hit(netdiagram(), pl, {}, {50, 50}, reach));
}

INSTANTIATE_TEST_SUITE_P(shapes, diagramhits,
                         ::testing::Values(panecase{{2, 3, 1}, 360, 200},
                                           panecase{{4, 5, 3}, 796, 220},
                                           panecase{{8, 6, 3}, 566, 400}));

// The lines drawn are the strongest, never more than most_lines, none
// below least_share of the largest weight.
TEST_F(panemodels, DrawnEdgesAreTheStrongest)
{
    const auto net = shaken({64, 30, 10});
    const netdiagram d(netactivations(*net), nullptr);
    const std::vector<diagramedge> edges = drawn_edges(d);
    ASSERT_EQ(edges.size(), most_lines);
    double weakest = 1.0;
    std::set<std::tuple<int, int, int>> kept;
    for (const diagramedge& e : edges) {
        EXPECT_GE(e.share, least_share);
        EXPECT_EQ(e.weight, d.edge(e.layer, e.from, e.to));
        EXPECT_DOUBLE_EQ(e.share, std::fabs(e.weight) / d.largest());
        weakest = std::min(weakest, e.share);
        kept.insert({e.layer, e.from, e.to});
    }
    EXPECT_EQ(kept.size(), edges.size());
    // No edge left out is stronger than the weakest kept.
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < d.slot_count(k); ++s)
            for (int r = 0; r < d.at(k + 1).nodes; ++r)
                if (!kept.count({k, s, r})) {
                    EXPECT_LE(std::fabs(d.edge(k, s, r)) / d.largest(), weakest);
                }
}

// The tips name the neurons of a line or node with its value; between
// groups, the mean and how many weights it stands for.
TEST_F(panemodels, DiagramTipsNameNeuronsAndValues)
{
    auto net = zeroed({2, 2, 1});
    net->weights->put(1, 4, 0.5);   // input 1 -> hidden 2
    net->weights->put(6, 3, -1.25); // bias -> hidden 1
    const netactivations copy(*net);
    const netdiagram d(copy, nullptr);
    EXPECT_EQ(edge_tip(d, {0, 0, 1, d.edge(0, 0, 1), 0.4}), "input 1 \u2192 hidden 2: 0.5000");
    EXPECT_EQ(edge_tip(d, {0, 2, 0, d.edge(0, 2, 0), 1.0}), "bias \u2192 hidden 1: -1.2500");
    EXPECT_EQ(node_tip(d, 1, 0), "hidden 1");
    EXPECT_EQ(node_tip(d, 0, 2), "bias: 1");
    const std::vector<double> pattern = {1.0, 0.0};
    const netdiagram filled(copy, &pattern);
    EXPECT_EQ(node_tip(filled, 0, 0), "input 1: output 1.0000");

    // 64 inputs in groups of 4, 30 hidden in groups of 2: every weight 0.25.
    auto wide = zeroed({64, 30, 10});
    for (int i = 1; i <= 65; ++i)
        for (int h = 0; h < 30; ++h)
            wide->weights->put(static_cast<std::int16_t>(i == 65 ? wide->count() : i),
                               static_cast<std::int16_t>(wide->firsthidden() + h), 0.25);
    const netdiagram grouped(netactivations(*wide), nullptr);
    EXPECT_EQ(edge_tip(grouped, {0, 0, 0, grouped.edge(0, 0, 0), 1.0}),
              "inputs 1\u20134 \u2192 hidden 1\u20132: mean 0.2500 of 8 weights");
    EXPECT_EQ(edge_tip(grouped, {0, 16, 14, grouped.edge(0, 16, 14), 1.0}),
              "bias \u2192 hidden 29\u201330: mean 0.2500 of 2 weights");
    EXPECT_EQ(node_tip(grouped, 0, 15), "inputs 61\u201364");
}

// ---- Decision map ----

struct legendcase {
    int noutput;
    std::vector<std::string> names;
    std::vector<std::string> labels;
};

class legend : public ::testing::TestWithParam<legendcase> {};

// The file's names where it names every class, else numbered classes.
TEST_P(legend, LabelsAreTheFilesNamesOrNumbers)
{
    EXPECT_EQ(legend_labels(GetParam().noutput, GetParam().names), GetParam().labels);
}

INSTANTIATE_TEST_SUITE_P(names, legend,
                         ::testing::Values(legendcase{3,
                                                      {"setosa", "versicolor", "virginica"},
                                                      {"setosa", "versicolor", "virginica"}},
                                           legendcase{2, {}, {"class 1", "class 2"}},
                                           legendcase{
                                               3, {"a", "b"}, {"class 1", "class 2", "class 3"}},
                                           legendcase{1, {}, {"class 1"}}));

} // namespace
