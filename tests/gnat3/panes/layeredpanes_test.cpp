// The network's panes painting networks of several hidden layers: the
// weights' blocks, the diagram's layers and the decision map, drawn
// offscreen and read back.

#include <QImage>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "backprop/feedforward.hpp"
#include "backprop/startup.hpp"
#include "core/random.hpp"
#include "core/transfer.hpp"
#include "forms/qtstrings.hpp"
#include "panes/decisionmapview.hpp"
#include "panes/netdiagramview.hpp"
#include "panes/weightview.hpp"
#include "session/hintonweights.hpp"
#include "session/netdiagram.hpp"
#include "training/newnetwork.hpp"

namespace {

std::unique_ptr<feedforward> shaken(const std::vector<std::int16_t>& sizes,
                                    const std::vector<std::uint8_t>& transfers,
                                    std::uint64_t seed = 5)
{
    seed_random(seed);
    auto net = make_new_network(sizes, transfers);
    if (net) net->shake(1.0);
    return net;
}

QPoint pixel_of(double x, double y) { return {static_cast<int>(x), static_cast<int>(y)}; }

// A network pane of the kind (0 weights, 1 diagram, 2 decision map) showing
// what source gives; the diagram with a pattern.
std::unique_ptr<cachedpane> pane_of(int kind, std::function<const feedforward*()> source)
{
    if (kind == 0) return std::make_unique<weightview>(std::move(source));
    if (kind == 2)
        return std::make_unique<decisionmapview>(std::move(source), [] { return std::string(); });
    auto diagram = std::make_unique<netdiagramview>(std::move(source));
    diagram->show_pattern(0, 1, {0.5, -0.25});
    return diagram;
}

} // namespace

class layeredpanestest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { init_toolkit(); }

    // Every gap's block is painted where the layout puts it: each large
    // square in its weight's colour, each cell's tip the model's.
    void weightspaneshowseverygap_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("width");
        QTest::newRow("2-8-8-1") << QList<int>{2, 8, 8, 1} << 400;
        QTest::newRow("64-32-16-10") << QList<int>{64, 32, 16, 10} << 500;
        QTest::newRow("3-4-5-4-3-2, narrow") << QList<int>{3, 4, 5, 4, 3, 2} << 200;
    }
    void weightspaneshowseverygap()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(int, width);
        std::vector<std::int16_t> s(sizes.begin(), sizes.end());
        std::vector<std::uint8_t> t(s.size() - 1, relu_signal);
        t.back() = sigmoid_signal;
        const auto net = shaken(s, t);
        QVERIFY(net);
        weightview pane([&net] { return net.get(); });
        pane.resize(width, 200);
        const QImage image = pane.grab().toImage();
        const hintonlayout& l = pane.layout();
        QCOMPARE(static_cast<int>(l.blocks.size()), static_cast<int>(s.size()) - 1);
        int squares = 0;
        for (std::size_t g = 0; g < l.blocks.size(); ++g) {
            const weightblock which = block_of_gap(static_cast<int>(g));
            const hintonblock& b = l.blocks[g];
            QCOMPARE(b.senders, static_cast<int>(s[g]));
            QVERIFY(b.rows > 0);
            for (int r = 0; r < b.rows; ++r)
                for (int c = 0; c < b.cols; ++c) {
                    const QPoint at = pixel_of(l.left[g] + (r + 0.5) * l.cell,
                                               l.top + (c + 0.5) * l.cell);
                    QCOMPARE(pane.tip_at(at), qt_text(hinton_tip(b, which, r, c)));
                    const double v = b.at(r, c);
                    if (hinton_side(v, b.largest) * (l.cell - 1.0) >= 3.0) {
                        QCOMPARE(image.pixelColor(at), QColor(v > 0 ? Qt::white : Qt::black));
                        ++squares;
                    }
                }
            QVERIFY(l.left[g] + l.width_of(which) <= width);
        }
        QVERIFY(squares > 0);
    }

    // Every layer is drawn as nodes along the flow, each found under the
    // mouse with its layer's name; the bias squares of every layer but the
    // output are painted.
    void diagramdrawseverylayer()
    {
        const auto net = shaken({2, 8, 8, 3}, {relu_signal, tanh_signal, softmax_signal});
        netdiagramview pane([&net] { return net.get(); });
        pane.show_pattern(0, 1, {0.5, -0.25});
        pane.resize(480, 320);
        const QImage image = pane.grab().toImage();
        QCOMPARE(pane.drawings(), 1);
        const netdiagram& d = pane.diagram();
        const diagramplacement& pl = pane.placement();
        QCOMPARE(d.layer_count(), 4);
        QVERIFY(d.has_values());
        for (int k = 0; k < 4; ++k) {
            const netdiagram::layer& l = d.at(k);
            QCOMPARE(l.neurons, static_cast<int>(net->layer_size(k)));
            for (int s = 0; s < d.slot_count(k); ++s) {
                const diagrampoint c = pl.centre(k, s, d.slot_count(k));
                QCOMPARE(pane.tip_at(pixel_of(c.x, c.y)), qt_text(node_tip(d, k, s)));
                // Inside the square, off its "1".
                const double off = 0.25 * pl.node;
                if (s == l.nodes && pl.node >= 12.0)
                    QCOMPARE(image.pixelColor(pixel_of(c.x - off, c.y - off)),
                             QColor(220, 220, 220));
            }
        }
        QVERIFY(pane.tip_at(pixel_of(pl.centre(1, 7, d.slot_count(1)).x,
                                     pl.centre(1, 7, d.slot_count(1)).y))
                    .startsWith(QStringLiteral("hidden 1.8: output ")));
    }

    // A pane keeps its layout from one drawing to the next, but never past
    // what it was made for: after a network of another shape, new weights
    // of the same shape, a resize and a font of another height, it paints
    // what a new pane paints.
    void panesredrawwhattheyshownow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("weights") << 0;
        QTest::newRow("diagram") << 1;
        QTest::newRow("decision map") << 2;
    }
    void panesredrawwhattheyshownow()
    {
        QFETCH(int, kind);
        // The second layer of 30 is grouped in the diagram.
        const std::unique_ptr<feedforward> nets[] = {
            shaken({2, 8, 8, 3}, {relu_signal, tanh_signal, softmax_signal}),
            shaken({2, 30, 1}, {tanh_signal, sigmoid_signal}),
            shaken({2, 30, 1}, {tanh_signal, sigmoid_signal}, 9)};
        const feedforward* current = nets[0].get();
        const std::unique_ptr<cachedpane> pane = pane_of(kind, [&current] { return current; });
        pane->resize(400, 240);
        QVERIFY(!pane->grab().isNull());
        QFont larger = pane->font();
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        const struct {
            int net;
            QSize size;
            bool larger;
        } steps[] = {{1, {400, 240}, false},
                     {2, {400, 240}, false},
                     {2, {300, 320}, false},
                     {2, {300, 320}, true},
                     {0, {300, 320}, true}};
        for (const auto& step : steps) {
            current = nets[step.net].get();
            pane->invalidate();
            pane->resize(step.size);
            if (step.larger) pane->setFont(larger);
            const int drawings = pane->drawings();
            const QImage image = pane->grab().toImage();
            QCOMPARE(pane->drawings(), drawings + 1);
            const std::unique_ptr<cachedpane> fresh = pane_of(kind, [&current] { return current; });
            fresh->resize(step.size);
            if (step.larger) fresh->setFont(larger);
            QVERIFY2(image == fresh->grab().toImage(),
                     qPrintable(QStringLiteral("net %1, %2 x %3")
                                    .arg(step.net)
                                    .arg(step.size.width())
                                    .arg(step.size.height())));
        }
    }

    // The decision map of a deep two-input network paints its plane in the
    // classes' colours.
    void decisionmapofadeepnetwork()
    {
        const auto net = shaken({2, 6, 6, 3}, {relu_signal, tanh_signal, softmax_signal});
        decisionmapview pane([&net] { return net.get(); }, [] { return std::string(); });
        pane.resize(320, 240);
        const QImage image = pane.grab().toImage();
        QCOMPARE(pane.drawings(), 1);
        int classed = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                for (int n = 1; n <= 3; ++n)
                    if (image.pixelColor(x, y) == class_colour(n, false)) ++classed;
        QVERIFY2(classed > 500, qPrintable(QString::number(classed)));
    }
};

QTEST_MAIN(layeredpanestest)
#include "layeredpanes_test.moc"
