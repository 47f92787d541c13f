// The panes' models for networks of any depth: the copy's forward pass
// against the network's own, the Hinton diagram's blocks and tips, the
// network diagram's layers, and the names they give neurons of several
// hidden layers.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backprop/backpropnet.hpp"
#include "backprop/feedforward.hpp"
#include "backprop/layerednet.hpp"
#include "backprop/startup.hpp"
#include "core/random.hpp"
#include "core/transfer.hpp"
#include "session/decisionmap.hpp"
#include "session/hintonweights.hpp"
#include "session/netactivations.hpp"
#include "session/netdiagram.hpp"
#include "session/neuronnames.hpp"
#include "training/newnetwork.hpp"
#include "vectors/dynavec.hpp"

namespace {

class layeredmodels : public ::testing::Test {
protected:
    static void SetUpTestSuite() { init_toolkit(); }
};

struct netcase {
    const char* name;
    std::vector<std::int16_t> sizes;
    std::vector<std::uint8_t> transfers; // per layer after the input
};

void PrintTo(const netcase& c, std::ostream* out) { *out << c.name; }

// A network as New makes it, its weights shaken over -x .. x.
std::unique_ptr<feedforward> shaken(const netcase& c, double x)
{
    seed_random(11);
    auto net = make_new_network(c.sizes, c.transfers);
    if (net) net->shake(x);
    return net;
}

std::vector<double> pattern_of(int n, int k)
{
    std::vector<double> x;
    for (int i = 0; i < n; ++i)
        x.push_back(2.0 * std::sin(0.7 * (i + 1) * (k + 1)));
    return x;
}

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// ---- The copy's pass ----

class layeredpass : public layeredmodels, public ::testing::WithParamInterface<netcase> {};

// Every layer's outputs, from the pass that returns them all and from the
// decision map's, are the network's own to the bit.
TEST_P(layeredpass, CopyGivesTheNetworksOutputsToTheBit)
{
    const netcase& c = GetParam();
    const auto net = shaken(c, 1.5);
    ASSERT_TRUE(net);
    const netactivations copy(*net);
    ASSERT_EQ(copy.layer_count(), net->layer_count());
    const int k = net->layer_count();
    std::vector<double> scratch, out;
    for (int p = 0; p < 4; ++p) {
        const std::vector<double> x = pattern_of(net->input_count(), p);
        dynavec input(net->input_count());
        for (int i = 0; i < net->input_count(); ++i)
            input.put(static_cast<std::int16_t>(i + 1), x[static_cast<std::size_t>(i)]);
        net->run(input);
        const std::vector<std::vector<double>> each = copy.run_layers(x);
        ASSERT_EQ(static_cast<int>(each.size()), k);
        for (int l = 0; l < k; ++l) {
            ASSERT_EQ(static_cast<int>(each[static_cast<std::size_t>(l)].size()),
                      net->layer_size(l));
            for (int n = 0; n < net->layer_size(l); ++n)
                EXPECT_EQ(bits(each[static_cast<std::size_t>(l)][static_cast<std::size_t>(n)]),
                          bits(net->output_of(l, n)))
                    << "layer " << l << " neuron " << n << " pattern " << p;
        }
        copy.outputs(x.data(), scratch, out);
        ASSERT_EQ(static_cast<int>(out.size()), net->output_count());
        for (int n = 0; n < net->output_count(); ++n)
            EXPECT_EQ(bits(out[static_cast<std::size_t>(n)]), bits(net->output_value(n)));
        // The three-layer view of the same pass: the hidden layers in order.
        const netactivations::layers a = copy.run(x);
        std::vector<double> hidden;
        for (int l = 1; l + 1 < k; ++l)
            hidden.insert(hidden.end(), each[static_cast<std::size_t>(l)].begin(),
                          each[static_cast<std::size_t>(l)].end());
        EXPECT_EQ(a.inputs, each.front());
        EXPECT_EQ(a.hidden, hidden);
        EXPECT_EQ(a.outputs, each.back());
    }
    // A softmax layer's outputs share out 1.
    if (c.transfers.back() == softmax_signal) {
        double sum = 0.0;
        for (int n = 0; n < net->output_count(); ++n)
            sum += net->output_value(n);
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    depths, layeredpass,
    ::testing::Values(
        netcase{"threelayer_sigmoid", {2, 3, 1}, {sigmoid_signal, linear_signal}},
        netcase{"threelayer_relu", {2, 5, 2}, {relu_signal, tanh_signal}},
        netcase{"relu_relu_sigmoid", {2, 8, 8, 1}, {relu_signal, relu_signal, sigmoid_signal}},
        netcase{"tanh_leaky_softmax", {4, 6, 5, 3}, {tanh_signal, leakyrelu_signal, softmax_signal}},
        netcase{"five_layers",
                {3, 5, 4, 6, 2},
                {sigmoid_signal, arctangent_signal, relu_signal, linear_signal}},
        netcase{"wide_softmax", {64, 32, 16, 10}, {relu_signal, tanh_signal, softmax_signal}},
        netcase{"eight_hidden",
                {3, 4, 5, 4, 3, 4, 5, 4, 3, 4},
                {gaussian_signal, halfsine_signal, leakyrelu_signal, tanh_signal, relu_signal,
                 sigmoid_signal, arctangent_signal, linear_signal, softmax_signal}}),
    [](const ::testing::TestParamInfo<netcase>& info) { return std::string(info.param.name); });

// A copy is of the weights when it was made: the network learning later
// leaves it alone.
TEST_F(layeredmodels, CopyKeepsTheWeightsItWasMadeFrom)
{
    const netcase c{"", {2, 4, 3, 1}, {tanh_signal, relu_signal, sigmoid_signal}};
    const auto net = shaken(c, 1.0);
    const netactivations copy(*net);
    const double before = copy.weight(1, 2, 1);
    EXPECT_EQ(before, net->weight_at(1, 2, 1));
    EXPECT_EQ(copy.weight(2, 3, 0), net->weight_at(2, 3, 0)); // the last gap's bias
    net->shake(1.0);
    EXPECT_NE(net->weight_at(1, 2, 1), before);
    EXPECT_EQ(copy.weight(1, 2, 1), before);
    EXPECT_TRUE(netactivations().empty());
}

// ---- Names ----

struct namecase {
    int layer, first, last, count, layers;
    const char* name;
};

class deepnames : public ::testing::TestWithParam<namecase> {};

TEST_P(deepnames, NamesEachHiddenLayerByItsNumber)
{
    const namecase& c = GetParam();
    EXPECT_EQ(neurons_name(c.layer, c.first, c.last, c.count, c.layers), c.name);
}

INSTANTIATE_TEST_SUITE_P(ranges, deepnames,
                         ::testing::Values(namecase{1, 6, 6, 8, 3, "hidden 7"},
                                           namecase{0, 2, 2, 3, 4, "input 3"},
                                           namecase{1, 6, 6, 8, 4, "hidden 1.7"},
                                           namecase{2, 3, 3, 8, 4, "hidden 2.4"},
                                           namecase{3, 0, 0, 1, 4, "output 1"},
                                           namecase{3, 1, 1, 1, 4, "bias"},
                                           namecase{2, 0, 7, 8, 4, "hidden 2.1\u20132.8"},
                                           namecase{5, 4, 8, 8, 7, "hidden 5.5\u20135.8 and bias"},
                                           namecase{9, 8, 9, 10, 10, "outputs 9\u201310"}));

TEST(layertitles, NameTheLayersAsHeadings)
{
    EXPECT_EQ(layer_title(0), "input");
    EXPECT_EQ(layer_title(1), "hidden");
    EXPECT_EQ(layer_title(2), "output");
    EXPECT_EQ(layer_title(1, 4), "hidden 1");
    EXPECT_EQ(layer_title(2, 4), "hidden 2");
    EXPECT_EQ(layer_title(3, 4), "output");
}

// ---- Hinton diagram ----

// A layered network whose weights are all zero but those set later.
std::unique_ptr<layerednet> zeroed(std::vector<std::int16_t> sizes,
                                   std::vector<std::uint8_t> transfers)
{
    auto net = std::make_unique<layerednet>(sizes, transfers, 0.5, 0.5);
    for (int g = 0; g + 1 < net->layers(); ++g)
        std::ranges::fill(net->weights(g), 0.0);
    return net;
}

void set_weight(layerednet& net, int gap, int from, int to, double v)
{
    net.weights(gap)[static_cast<std::size_t>(from * net.size(gap + 1) + to)] = v;
}

struct layoutcase {
    netcase net;
    double width, height;
};

void PrintTo(const layoutcase& c, std::ostream* out)
{
    *out << c.net.name << " in " << c.width << " x " << c.height;
}

class deephinton : public layeredmodels, public ::testing::WithParamInterface<layoutcase> {};

// One block per gap, left to right from the inputs, apart from one another
// and inside the pane; each the size of its layers, each cell a weight of
// its gap, and found at its place.
TEST_P(deephinton, OneBlockPerGapInOrder)
{
    const layoutcase& c = GetParam();
    const auto net = shaken(c.net, 1.0);
    const double top = 20.0;
    const hintonlayout l = hinton_layout(*net, c.width, c.height, top);
    const int gaps = net->layer_count() - 1;
    ASSERT_EQ(static_cast<int>(l.blocks.size()), gaps);
    ASSERT_EQ(static_cast<int>(l.left.size()), gaps);
    for (int g = 0; g < gaps; ++g) {
        const weightblock which = block_of_gap(g);
        const hintonblock& b = l.blocks[static_cast<std::size_t>(g)];
        EXPECT_EQ(b.senders, net->layer_size(g));
        EXPECT_EQ(b.receivers, net->layer_size(g + 1));
        EXPECT_EQ(b.gap, g);
        EXPECT_EQ(b.rowlast.back(), b.senders); // the bias last
        EXPECT_LE(b.rows, b.senders + 1);
        EXPECT_LE(b.cols, b.receivers);
        if (g > 0) {
            EXPECT_GE(l.left[static_cast<std::size_t>(g)],
                      l.left[static_cast<std::size_t>(g - 1)] +
                          l.width_of(block_of_gap(g - 1)) + hintonlayout::gap);
        }
        for (int r = 0; r < b.rows; ++r)
            for (int col = 0; col < b.cols; ++col) {
                const std::size_t k = b.cell(r, col);
                EXPECT_EQ(b.at(r, col), net->weight_at(g, b.from[k], b.to[k]));
                const auto hit = l.at(l.left[static_cast<std::size_t>(g)] + (r + 0.5) * l.cell,
                                      top + (col + 0.5) * l.cell);
                ASSERT_TRUE(hit.has_value());
                EXPECT_EQ(hit->block, which);
                EXPECT_EQ(hit->row, r);
                EXPECT_EQ(hit->col, col);
            }
    }
    EXPECT_LE(l.left.back() + l.width_of(block_of_gap(gaps - 1)), c.width);
}

INSTANTIATE_TEST_SUITE_P(
    shapes, deephinton,
    ::testing::Values(
        layoutcase{{"2-8-8-1", {2, 8, 8, 1}, {relu_signal, relu_signal, sigmoid_signal}}, 400, 200},
        layoutcase{{"64-32-16-10", {64, 32, 16, 10}, {relu_signal, tanh_signal, softmax_signal}},
                   796,
                   220},
        layoutcase{{"64-32-16-10 small", {64, 32, 16, 10}, {relu_signal, tanh_signal, softmax_signal}},
                   300,
                   120}));

// The tips name each neuron with its hidden layer's number.
TEST_F(layeredmodels, HintonTipsNameTheHiddenLayers)
{
    auto net = zeroed({2, 8, 8, 1}, {relu_signal, relu_signal, sigmoid_signal});
    set_weight(*net, 0, 1, 2, 0.75);  // input 2 -> hidden 1.3
    set_weight(*net, 1, 3, 6, 0.5);   // hidden 1.4 -> hidden 2.7
    set_weight(*net, 2, 8, 0, -0.25); // bias -> output 1
    set_weight(*net, 2, 4, 0, 0.125); // hidden 2.5 -> output 1
    const hintonblock b0 = hinton_weights(*net, block_of_gap(0), 99, 99);
    const hintonblock b1 = hinton_weights(*net, block_of_gap(1), 99, 99);
    const hintonblock b2 = hinton_weights(*net, block_of_gap(2), 99, 99);
    ASSERT_EQ(b1.rows, 9);
    ASSERT_EQ(b1.cols, 8);
    EXPECT_EQ(hinton_tip(b0, block_of_gap(0), 1, 2), "input 2 \u2192 hidden 1.3: 0.7500");
    EXPECT_EQ(hinton_tip(b1, block_of_gap(1), 3, 6), "hidden 1.4 \u2192 hidden 2.7: 0.5000");
    EXPECT_EQ(hinton_tip(b2, block_of_gap(2), 8, 0), "bias \u2192 output 1: -0.2500");
    EXPECT_EQ(hinton_tip(b2, block_of_gap(2), 4, 0), "hidden 2.5 \u2192 output 1: 0.1250");

    // 32 hidden in four rows of eight (the bias a row of its own), 16 in
    // four columns of four; 10 outputs in five columns of two.
    auto wide = zeroed({64, 32, 16, 10}, {relu_signal, tanh_signal, softmax_signal});
    set_weight(*wide, 1, 5, 2, -0.9); // hidden 1.6 -> hidden 2.3
    set_weight(*wide, 1, 7, 3, 0.5);  // the same region, smaller
    set_weight(*wide, 2, 16, 9, 0.3); // bias -> output 10
    const hintonblock grouped = hinton_weights(*wide, block_of_gap(1), 5, 4);
    ASSERT_EQ(grouped.rows, 5);
    ASSERT_EQ(grouped.cols, 4);
    EXPECT_EQ(hinton_tip(grouped, block_of_gap(1), 0, 0),
              "hidden 1.6 \u2192 hidden 2.3: -0.9000 (largest of hidden 1.1\u20131.8 \u2192 "
              "hidden 2.1\u20132.4)");
    const hintonblock last = hinton_weights(*wide, block_of_gap(2), 3, 5);
    EXPECT_EQ(hinton_tip(last, block_of_gap(2), 2, 4),
              "bias \u2192 output 10: 0.3000 (largest of bias \u2192 outputs 9\u201310)");
    EXPECT_EQ(hinton_tip(last, block_of_gap(2), 1, 0),
              "hidden 2.9 \u2192 output 1: 0.0000 (largest of hidden 2.9\u20132.16 \u2192 "
              "outputs 1\u20132)");
}

// ---- Network diagram ----

// Every layer is a row of nodes, wide ones grouped; the edges of each gap
// are the means of its weights, and the nodes hold their layer's outputs.
TEST_F(layeredmodels, DiagramHasEveryLayer)
{
    const netcase c{"", {64, 32, 16, 10}, {relu_signal, tanh_signal, softmax_signal}};
    const auto net = shaken(c, 1.0);
    const netactivations copy(*net);
    const std::vector<double> x = pattern_of(64, 2);
    const netdiagram d(copy, &x);
    ASSERT_EQ(d.layer_count(), 4);
    const int nodes[4] = {16, 16, 16, 10};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(d.at(k).nodes, nodes[k]);
        EXPECT_EQ(d.at(k).has_bias, k < 3);
    }
    EXPECT_EQ(d.grouping_note(), "64 inputs shown as 16 groups, 32 of hidden 1 shown as 16 groups");
    // Hidden 1.3-1.4 to hidden 2.5: node 1 of layer 1 to node 4 of layer 2.
    EXPECT_EQ(d.edge(1, 1, 4), (copy.weight(1, 2, 4) + copy.weight(1, 3, 4)) / 2);
    EXPECT_EQ(d.edge(2, 16, 9), copy.weight(2, 16, 9)); // the bias to output 10
    const std::vector<std::vector<double>> each = copy.run_layers(x);
    EXPECT_EQ(d.at(2).values[5], each[2][5]);
    EXPECT_EQ(d.at(3).values[9], each[3][9]);
    for (const diagramedge& e : drawn_edges(d))
        EXPECT_LT(e.layer, 3);

    // Each layer a row (or column) of its own, in order along the flow.
    const diagramplacement pl = place_diagram(d, 0, 0, 600, 400);
    EXPECT_EQ(pl.layers, 4);
    for (int k = 1; k < 4; ++k) {
        const diagrampoint a = pl.centre(k - 1, 0, d.slot_count(k - 1));
        const diagrampoint b = pl.centre(k, 0, d.slot_count(k));
        EXPECT_GT(pl.across ? b.y - a.y : b.x - a.x, pl.node);
    }
}

// The nodes of a 2-8-8-1 network are found at their centres and name their
// layers; a line between hidden layers names both.
TEST_F(layeredmodels, DiagramTipsNameTheHiddenLayers)
{
    auto net = zeroed({2, 8, 8, 1}, {relu_signal, relu_signal, sigmoid_signal});
    set_weight(*net, 1, 1, 2, 0.5); // hidden 1.2 -> hidden 2.3
    const netdiagram d(netactivations(*net), nullptr);
    const diagramplacement pl = place_diagram(d, 40, 20, 520, 380);
    for (int k = 0; k < d.layer_count(); ++k)
        for (int s = 0; s < d.slot_count(k); ++s) {
            const auto hit = diagram_hit(d, pl, {}, pl.centre(k, s, d.slot_count(k)), 4.0);
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->layer, k);
            EXPECT_EQ(hit->slot, s);
        }
    EXPECT_EQ(edge_tip(d, {1, 1, 2, d.edge(1, 1, 2), 1.0}), "hidden 1.2 \u2192 hidden 2.3: 0.5000");
    EXPECT_EQ(node_tip(d, 2, 7), "hidden 2.8");
    EXPECT_EQ(node_tip(d, 2, 8), "bias: 1");
    EXPECT_EQ(node_tip(d, 3, 0), "output 1");
}

// ---- Decision map ----

// The class at each cell is the largest output of the copy's pass.
TEST_F(layeredmodels, DecisionGridOfADeepNetwork)
{
    const netcase c{"", {2, 6, 6, 3}, {relu_signal, tanh_signal, softmax_signal}};
    const auto net = shaken(c, 1.5);
    const netactivations copy(*net);
    const decisiongrid g(copy, {-2.0, 2.0, -2.0, 2.0}, 9);
    ASSERT_FALSE(g.empty());
    ASSERT_TRUE(g.classes());
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col) {
            const std::vector<double> out = copy.run({g.x_of(col), g.y_of(row)}).outputs;
            const auto best = std::max_element(out.begin(), out.end()) - out.begin() + 1;
            EXPECT_EQ(g.at(col, row), static_cast<double>(best));
        }
}

} // namespace
