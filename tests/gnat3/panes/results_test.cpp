// The results of Train and Run as a user works with them: class names from
// the pattern file, sorting, "Only wrong", copying rows, the CSV export, the
// confusion table and the panes exported as pictures.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <optional>

#include "core/random.hpp"
#include "forms/ids.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "panes/confusionview.hpp"
#include "panes/resultsview.hpp"
#include "training/confusiontable.hpp"
#include "training/patternlines.hpp"
#include "training/resultscsv.hpp"

namespace {

// Five patterns of three named classes, two of them chosen right. The
// errors 9 and 12 sort one way as numbers and the other way as text.
resultstable five_patterns()
{
    resultstable t;
    t.add({{0.1}, {1, 0, 0}, {0.75, 0.125, 0.125}}); // setosa, right, error 0.5
    t.add({{0.2}, {0, 1, 0}, {0.1, 0.2, 0.7}});   // versicolor as virginica, 1.6
    t.add({{0.3}, {0, 0, 1}, {0, -4, 6}});        // virginica, right, 9
    t.add({{0.4}, {0, 1, 0}, {0.6, 0.3, 0.1}});   // versicolor as setosa, 1.4
    t.add({{0.5}, {1, 0, 0}, {-4, 2, 5}});        // setosa as virginica, 12
    t.set_class_names({"setosa", "versicolor", "virginica"});
    return t;
}

QStringList headers(const QTableView& t)
{
    QStringList h;
    for (int c = 0; c < t.model()->columnCount(); ++c)
        h << t.model()->headerData(c, Qt::Horizontal).toString();
    return h;
}

// One column's values from the top in a role, as shown (rows left out or
// hidden are not).
QVariantList column_data(const QTableView& t, const QString& header, int role)
{
    const int c = static_cast<int>(headers(t).indexOf(header));
    QVariantList values;
    for (int row = 0; row < t.model()->rowCount(); ++row)
        if (!t.isRowHidden(row))
            values << (c < 0 ? QVariant(QStringLiteral("<no column>"))
                             : t.model()->index(row, c).data(role));
    return values;
}

QStringList column_texts(const QTableView& t, const QString& header)
{
    QStringList texts;
    for (const QVariant& v : column_data(t, header, Qt::DisplayRole))
        texts << v.toString();
    return texts;
}

void click_header(QTableView& t, const QString& header)
{
    QHeaderView* h = t.horizontalHeader();
    const int c = static_cast<int>(headers(t).indexOf(header));
    QVERIFY(c >= 0);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
}

// The CSV's lines, without their CR LF.
QStringList csv_lines(const std::string& text)
{
    QStringList lines = QString::fromStdString(text).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
}

QAction* png_item(QWidget* pane)
{
    for (QAction* a : pane->actions())
        if (a->text() == QStringLiteral("Export as PNG...")) return a;
    return nullptr;
}

} // namespace

class resultstest : public windowtest {
    Q_OBJECT

    resultsview& results() { return *window->results_pane(); }

    // Iris from the examples (its classes named) trained as its README line
    // says, from a fixed seed.
    void train_iris()
    {
        write_file(path("iris.dat"), read_file(example_file("iris.dat")));
        seed_random(7);
        work().transferchoice() = {0, 1, 0, 0, 1, 0}; // sigmoid, sigmoid
        new_net(4, 5, 3);
        choose_files(path("iris.dat"), path("iris.log"));
        work().trainparams().learnrate = 0.3;
        work().trainparams().momentum = 0.8;
        work().trainparams().maxerror = 10.0;
        work().trainparams().maxiterations = 2000;
        window->command(menu_id::train);
        QCOMPARE(status(), QStringLiteral("Trained !"));
    }

private slots:
    // Line 2 names the classes after its six numbers, or it does not: only
    // the word "classes:" in seventh place and one name per output count.
    void classnamesread_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("outputs");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QStringList>("names");
        const QString pattern = QStringLiteral("\r\n0.1 0.2 1 0 0\r\n");
        QTest::newRow("present") << "Iris\r\n150 0.3 0.8 1.0 10 2000 classes: setosa versicolor virginica" + pattern
                                 << 3 << true << QStringList{"setosa", "versicolor", "virginica"};
        QTest::newRow("present, LF line ends")
            << "t\n1 0.3 0.8 1.0 10 2000 classes: a b\n0 1 0\n" << 2 << true << QStringList{"a", "b"};
        QTest::newRow("absent") << "t\r\n150 0.3 0.8 1.0 10 2000" + pattern << 3 << false
                                << QStringList{};
        QTest::newRow("names without the word")
            << "t\r\n150 0.3 0.8 1.0 10 2000 setosa versicolor virginica" + pattern << 3 << false
            << QStringList{};
        QTest::newRow("one name short") << "t\r\n150 0.3 0.8 1.0 10 2000 classes: a b" + pattern
                                        << 3 << false << QStringList{};
        QTest::newRow("one name too many")
            << "t\r\n150 0.3 0.8 1.0 10 2000 classes: a b c d" + pattern << 3 << false
            << QStringList{};
        QTest::newRow("the word with no names") << "t\r\n150 0.3 0.8 1.0 10 2000 classes:" + pattern
                                                << 3 << false << QStringList{};
        QTest::newRow("extra blanks and tabs")
            << "t\r\n150  0.3\t0.8 1.0 10 2000   classes:\t a  b \t c  " + pattern << 3 << true
            << QStringList{"a", "b", "c"};
        QTest::newRow("the word in place of the sixth number")
            << "t\r\n150 0.3 0.8 1.0 10 classes: a b c" + pattern << 3 << false << QStringList{};
        QTest::newRow("no line 2") << "t" << 3 << false << QStringList{};
    }

    void classnamesread()
    {
        QFETCH(QString, text);
        QFETCH(int, outputs);
        QFETCH(bool, named);
        QFETCH(QStringList, names);
        write_file(path("named.dat"), text.toStdString());
        const auto read = read_class_names(path("named.dat"), outputs);
        QCOMPARE(read.has_value(), named);
        if (!read) return;
        QStringList got;
        for (const std::string& n : *read)
            got << QString::fromStdString(n);
        QCOMPARE(got, names);
    }

    // The classes first, by name; a click on a header sorts by that column,
    // numbers as numbers; the pattern told is the file's whatever the sort.
    void resultssortbyanycolumn()
    {
        resultsview view;
        QSignalSpy told(&view, &resultsview::pattern_selected);
        view.resize(900, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.show_results(QStringLiteral("Run on five.dat"), five_patterns());
        QTableView& t = *view.table();
        QCOMPARE(headers(t), (QStringList{"Pattern", "Desired", "Chosen", "Right", "Error",
                                          "Outputs", "Inputs"}));
        QCOMPARE(column_texts(t, "Desired"),
                 (QStringList{"setosa", "versicolor", "virginica", "versicolor", "setosa"}));
        QCOMPARE(column_texts(t, "Chosen"),
                 (QStringList{"setosa", "virginica", "virginica", "setosa", "virginica"}));
        QCOMPARE(column_texts(t, "Right"), (QStringList{"yes", "no", "yes", "no", "no"}));
        // "no" in red; the chosen class's number and a vector's whole text
        // as tooltips.
        const QColor red(0xc0, 0x20, 0x20);
        QCOMPARE(column_data(t, "Right", Qt::ForegroundRole),
                 (QVariantList{QVariant(), red, QVariant(), red, red}));
        QCOMPARE(column_data(t, "Chosen", Qt::ToolTipRole).at(1).toString(),
                 QStringLiteral("Class 3: the largest output"));
        QCOMPARE(column_data(t, "Outputs", Qt::ToolTipRole).at(2).toString(),
                 QStringLiteral("0.000 -4.000 6.000"));
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.at(0).at(0).toInt(), 0);

        click_header(t, "Error");
        QCOMPARE(column_texts(t, "Pattern"), (QStringList{"1", "4", "2", "3", "5"}));
        QCOMPARE(column_texts(t, "Error"),
                 (QStringList{"0.5000", "1.4000", "1.6000", "9.0000", "12.0000"}));
        click_header(t, "Error");
        QCOMPARE(column_texts(t, "Pattern"), (QStringList{"5", "3", "2", "4", "1"}));
        t.setCurrentIndex(t.model()->index(1, 0));
        QCOMPARE(told.size(), 2);
        QCOMPARE(told.at(1).at(0).toInt(), 2); // the third pattern of the file
        click_header(t, "Pattern");
        QCOMPARE(column_texts(t, "Pattern"), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(told.size(), 2); // the same pattern is still current
    }

    // "Only wrong" shows the patterns classified wrong, and keeps doing so
    // through a sort; unticked, all are back.
    void onlywrongshowsthewrongpatterns()
    {
        resultsview view;
        view.show_results(QStringLiteral("Run"), five_patterns());
        QTableView& t = *view.table();
        QVERIFY(view.only_wrong()->isEnabled());
        view.only_wrong()->setChecked(true);
        QCOMPARE(column_texts(t, "Pattern"), (QStringList{"2", "4", "5"}));
        t.sortByColumn(static_cast<int>(headers(t).indexOf("Error")), Qt::DescendingOrder);
        QCOMPARE(column_texts(t, "Pattern"), (QStringList{"5", "2", "4"}));
        view.only_wrong()->setChecked(false);
        QCOMPARE(column_texts(t, "Pattern"), (QStringList{"5", "3", "2", "4", "1"}));

        // Choosing patterns that "Only wrong" leaves out unticks it; wrong
        // ones alone leave it as it is.
        const struct {
            std::vector<int> patterns;
            bool stillticked;
        } choices[] = {{{1, 4}, true}, {{1, 2}, false}};
        for (const auto& choice : choices) {
            view.only_wrong()->setChecked(true);
            view.select_patterns(choice.patterns);
            QCOMPARE(view.only_wrong()->isChecked(), choice.stillticked);
            QStringList selected;
            for (const QModelIndex& index : t.selectionModel()->selectedRows())
                selected << index.data().toString();
            selected.sort();
            QStringList wanted;
            for (int p : choice.patterns)
                wanted << QString::number(p + 1);
            QCOMPARE(selected, wanted);
            QVERIFY(wanted.contains(t.currentIndex().siblingAtColumn(0).data().toString()));
        }

        // Without desired outputs nothing is wrong or right.
        resultstable undesired;
        undesired.add({{0.1}, {}, {0.2, 0.8}});
        view.show_results(QStringLiteral("Run"), undesired);
        QVERIFY(!view.only_wrong()->isEnabled());
        QCOMPARE(headers(t), (QStringList{"Pattern", "Chosen", "Outputs", "Inputs"}));
    }

    // The short columns are as wide as their widest texts, even where those
    // are far from the top: widths come from a few rows, not from all.
    void shortcolumnsfittheirwidesttexts()
    {
        resultstable many;
        // In the middle: the only long class name, and the largest error.
        for (int i = 0; i < 600; ++i)
            many.add({{0.1}, {1, 0, 0},
                      i == 300 ? std::vector<double>{-400, 0, 600.5}
                               : std::vector<double>{0.9, 0.05, 0.05}});
        many.set_class_names({"a", "b", "a class with a rather long name"});
        resultsview view;
        view.resize(900, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.show_results(QStringLiteral("Run"), many);
        const QTableView& t = *view.table();
        // The view's own measure of every row's text.
        const QAbstractItemView& measured = t;
        for (const QString header : {"Pattern", "Desired", "Chosen", "Right", "Error"}) {
            const int c = static_cast<int>(headers(t).indexOf(header));
            QVERIFY2(t.columnWidth(c) >= measured.sizeHintForColumn(c),
                     qPrintable(header + QStringLiteral(": %1 < %2")
                                             .arg(t.columnWidth(c))
                                             .arg(measured.sizeHintForColumn(c))));
        }
        // Every row as high as the first.
        QCOMPARE(t.rowHeight(300), t.rowHeight(0));
        QCOMPARE(t.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    }

    // Ctrl+C copies the selected rows in the order shown, under a header
    // line: the pattern's number, then every number of Export results in a
    // column of its own, tab-separated; without a selection the clipboard
    // stays.
    void copyselectedrows()
    {
        resultsview view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.show_results(QStringLiteral("Run"), five_patterns());
        QApplication::clipboard()->setText(QStringLiteral("before"));
        view.table()->clearSelection();
        QTest::keyClick(view.table(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        view.select_patterns({3, 1});
        view.table()->setFocus();
        QTest::keyClick(view.table(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("pattern\tinput_1\tdesired_1\tdesired_2\tdesired_3\toutput_1\t"
                                "output_2\toutput_3\terror\tdesired_class\tchosen_class\n"
                                "2\t0.2\t0\t1\t0\t0.1\t0.2\t0.7\t1.6\tversicolor\tvirginica\n"
                                "4\t0.4\t0\t1\t0\t0.6\t0.3\t0.1\t1.4\tversicolor\tsetosa\n"));
        // In the order shown: sorted by pattern, last first, 4 before 2.
        view.table()->sortByColumn(0, Qt::DescendingOrder);
        view.select_patterns({1, 3});
        QTest::keyClick(view.table(), Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.size(), 4); // the header, two rows and the end of the last
        QVERIFY(lines[1].startsWith("4\t0.4\t") && lines[2].startsWith("2\t0.2\t"));
    }

    // The CSV: a header line, then every pattern in file order, numbers
    // exact, the classes by name; without names, by number.
    void csvholdseverypattern()
    {
        resultstable t = five_patterns();
        QCOMPARE(QString::fromStdString(results_csv(t)),
                 QStringLiteral("input_1,desired_1,desired_2,desired_3,output_1,output_2,output_3,"
                                "error,desired_class,chosen_class\r\n"
                                "0.1,1,0,0,0.75,0.125,0.125,0.5,setosa,setosa\r\n"
                                "0.2,0,1,0,0.1,0.2,0.7,1.6,versicolor,virginica\r\n"
                                "0.3,0,0,1,0,-4,6,9,virginica,virginica\r\n"
                                "0.4,0,1,0,0.6,0.3,0.1,1.4,versicolor,setosa\r\n"
                                "0.5,1,0,0,-4,2,5,12,setosa,virginica\r\n"));
        t.set_class_names({});
        QVERIFY(results_csv(t).ends_with("0.5,1,0,0,-4,2,5,12,1,3\r\n"));
        resultstable one;
        one.add({{0, 1}, {1}, {0.75}});
        QCOMPARE(results_csv(one), std::string("input_1,input_2,desired_1,output_1,error\r\n"
                                               "0,1,1,0.75,0.25\r\n"));
    }

    // The counts: desired class in rows, chosen in columns, each cell's
    // patterns, the shares; results without classes say why there are none.
    void confusioncounts()
    {
        const confusiontable c(five_patterns());
        QVERIFY(!c.empty());
        QCOMPARE(c.classes(), 3);
        QCOMPARE(c.labels(), (std::vector<std::string>{"setosa", "versicolor", "virginica"}));
        const int counts[3][3] = {{1, 0, 1}, {1, 0, 1}, {0, 0, 1}};
        for (int d = 1; d <= 3; ++d)
            for (int k = 1; k <= 3; ++k)
                QCOMPARE(c.count(d, k), counts[d - 1][k - 1]);
        QCOMPARE(c.rows(1, 3), std::vector<int>{4});
        QCOMPARE(c.rows(2, 1), std::vector<int>{3});
        QCOMPARE(c.rows_of_class(2), (std::vector<int>{1, 3}));
        QCOMPARE(c.share_right(1), 0.5);
        QCOMPARE(c.share_right(2), 0.0);
        QCOMPARE(c.share_right(3), 1.0);
        QCOMPARE(c.right(), 2);
        QCOMPARE(c.share_right(), 0.4);

        resultstable oneoutput;
        oneoutput.add({{0.0}, {1}, {0.5}});
        QVERIFY(confusiontable(oneoutput).empty());
        QVERIFY(confusiontable(oneoutput).why_empty().starts_with("No classes"));
        resultstable undesired;
        undesired.add({{0.0}, {}, {0.5, 0.2}});
        QVERIFY(confusiontable(undesired).why_empty().starts_with("No desired classes"));
        QVERIFY(confusiontable(resultstable()).why_empty().starts_with("No results yet"));
    }

    // Train and Run on iris: both panes name the classes, Export results
    // writes 150 rows whose classes give the share both panes show, and a
    // click on a count of the confusion table selects its patterns among
    // the results.
    void irisresultsexportedandconfused()
    {
        train_iris();
        window->command(menu_id::run);
        QCOMPARE(status(), QStringLiteral("Run Complete"));
        const QStringList species{"setosa", "versicolor", "virginica"};
        QCOMPARE(column_texts(*results().table(), "Desired").mid(0, 3), species);

        const confusionview& pane = *window->confusion_pane();
        QTableView& grid = *pane.grid();
        QCOMPARE(grid.model()->rowCount(), 3);
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(grid.model()->headerData(k, Qt::Vertical).toString(), species[k]);
            QCOMPARE(grid.model()->headerData(k, Qt::Horizontal).toString(), species[k]);
        }

        script->choose_file_with({path("iris.csv"), true});
        window->command(ownitem_id::export_results);
        QCOMPARE(status(), QStringLiteral("Results written to ") + dir->filePath("iris.csv"));
        const QStringList lines = csv_lines(read_file(path("iris.csv")));
        QCOMPARE(lines.size(), 151);
        const QStringList header = lines.front().split(',');
        QCOMPARE(header.mid(header.size() - 3),
                 (QStringList{"error", "desired_class", "chosen_class"}));
        int right = 0;
        for (const QString& line : lines.mid(1)) {
            const QStringList f = line.split(',');
            QCOMPARE(f.size(), header.size());
            QVERIFY(species.contains(f.back()));
            if (f.at(f.size() - 2) == f.back()) ++right;
        }
        const QString share = QStringLiteral("classified right: %1 of 150 (%2%)")
                                  .arg(right)
                                  .arg(100.0 * right / 150, 0, 'f', 1);
        QVERIFY2(results().summary()->text().endsWith(share), qPrintable(results().summary()->text()));
        QVERIFY2(pane.note()->text().contains(share), qPrintable(pane.note()->text()));

        // The cell of setosa chosen as setosa, then the share of virginica.
        QTabWidget* tabs = qobject_cast<QTabWidget*>(pane.parentWidget()->parentWidget());
        QVERIFY(tabs);
        tabs->setCurrentWidget(window->confusion_pane());
        const confusiontable& counts = pane.shown();
        const struct {
            int row, col;
            std::vector<int> patterns;
        } clicks[] = {{0, 0, counts.rows(1, 1)}, {2, 3, counts.rows_of_class(3)}};
        for (const auto& click : clicks) {
            QVERIFY(!click.patterns.empty());
            const QRect cell = grid.visualRect(grid.model()->index(click.row, click.col));
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(tabs->currentWidget(), window->results_pane());
            std::vector<int> selected;
            for (const QModelIndex& index : results().table()->selectionModel()->selectedRows())
                selected.push_back(index.siblingAtColumn(0).data().toInt() - 1);
            std::sort(selected.begin(), selected.end());
            QCOMPARE(selected, click.patterns);
            tabs->setCurrentWidget(window->confusion_pane());
        }
    }

    // Nothing to export: a beep and a word why, no file dialog. A file that
    // cannot be written: a box naming it.
    void exportwithoutresultsorroom()
    {
        window->command(ownitem_id::export_results);
        QCOMPARE(script->beeps, 1);
        QCOMPARE(status(), QStringLiteral("No results to export: Train or Run first"));
        QVERIFY(script->filedialogs.empty());

        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        new_net(2, 2, 1);
        choose_files(path("xor.dat"), path("xor.log"));
        window->command(menu_id::run);
        write_file(path("plain"), "a file, not a folder");
        script->choose_file_with({path("plain") + "/results.csv", true});
        script->answer(boxanswer::ok);
        window->command(ownitem_id::export_results);
        QCOMPARE(script->messages.size(), std::size_t{1});
        QVERIFY2(script->messages.back().text.startsWith(QStringLiteral("Could not write ") +
                                                         dir->filePath("plain/results.csv")),
                 qPrintable(script->messages.back().text));
        QCOMPARE(status(), QStringLiteral("Run Complete"));
    }

    // During a run Export results still writes the last results: it only
    // reads them.
    void exportduringarun()
    {
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        new_net(2, 2, 1);
        choose_files(path("xor.dat"), path("xor.log"));
        window->command(menu_id::run);
        window->closelogfile();
        script->choose_file_with({path("during.csv"), true});
        train_while([&] { window->command(ownitem_id::export_results); });
        QCOMPARE(csv_lines(read_file(path("during.csv"))).size(), 5);
    }

    // Both result panes offer "Export as PNG...": the pane as shown, at its
    // size, in the file chosen.
    void panesexportedaspictures()
    {
        train_iris();
        const struct {
            QWidget* pane;
            QString name;
        } panes[] = {{window->results_pane(), "results.png"},
                     {window->confusion_pane(), "confusion.png"}};
        for (const auto& p : panes) {
            QAction* item = png_item(p.pane);
            QVERIFY(item);
            QCOMPARE(p.pane->contextMenuPolicy(), Qt::ActionsContextMenu);
            script->choose_file_with({path(p.name), true});
            item->trigger();
            QCOMPARE(status(), QStringLiteral("Picture written to ") + dir->filePath(p.name));
            const QImage image(dir->filePath(p.name));
            QVERIFY(!image.isNull());
            QCOMPARE(image.size(), p.pane->size() * p.pane->devicePixelRatioF());
        }
    }

    // File, Export results... is Alt+F, R: no other item of a menu shares
    // its letter, so the letter chooses it at once.
    void menuitemshavelettersoftheirown()
    {
        QCOMPARE(QKeySequence::mnemonic(window->menu_item(ownitem_id::export_results)->text()),
                 QKeySequence(Qt::ALT | Qt::Key_R));
        for (QAction* top : window->menuBar()->actions()) {
            const QMenu* menu = top->menu();
            if (!menu) continue; // Train, Run and One Epoch are commands on the bar
            QMap<int, QString> seen; // letter -> the item that has it
            for (const QAction* item : menu->actions()) {
                const QKeySequence letter = QKeySequence::mnemonic(item->text());
                if (letter.isEmpty()) continue;
                const int key = letter[0].toCombined();
                QVERIFY2(!seen.contains(key),
                         qPrintable(seen.value(key) + QStringLiteral(" and ") + item->text()));
                seen.insert(key, item->text());
            }
        }
    }

    // Digits, 64 inputs and 10 outputs, in a window of a 1280 x 720 screen:
    // the results need no scrolling sideways.
    void digitsfitwithoutscrollingsideways()
    {
        window->resize(1280, 680);
        write_file(path("digits.dat"), read_file(example_file("digits-test.dat")));
        work().transferchoice() = {0, 1, 0, 0, 1, 0};
        new_net(64, 30, 10);
        choose_files(path("digits.dat"), path("digits.log"));
        window->command(menu_id::run);
        QCOMPARE(status(), QStringLiteral("Run Complete"));
        QTest::qWait(0);
        const QTableView& t = *results().table();
        QCOMPARE(t.model()->rowCount(), 599);
        QCOMPARE(column_texts(t, "Desired").mid(0, 3), (QStringList{"2", "5", "8"}));
        QCOMPARE(t.horizontalScrollBar()->maximum(), 0);
    }
};

QTEST_MAIN(resultstest)
#include "results_test.moc"
