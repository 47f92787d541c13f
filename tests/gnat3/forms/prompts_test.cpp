// The real prompts, as a user meets them: which button Enter and Escape
// press in a message box, the boxes whose buttons the window names, and the
// title of each file dialog.

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <string>

#include "forms/prompts.hpp"
#include "gnat3/support/windowfixture.hpp"

namespace {

// The texts of a box's buttons, in the order they were given.
QStringList button_texts(QWidget& box)
{
    QStringList texts;
    for (QAbstractButton* b : static_cast<QMessageBox&>(box).buttons())
        texts << b->text();
    return texts;
}

} // namespace

class promptstest : public QObject {
    Q_OBJECT

private slots:
    void messageenterandescape_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        const int yesno = int(boxbuttons::yesno), keep = int(boxbuttons::yesnokeep);
        // A question whose Yes loses work: both keys keep it.
        QTest::newRow("keep, Enter") << keep << int(Qt::Key_Return) << int(boxanswer::no);
        QTest::newRow("keep, Escape") << keep << int(Qt::Key_Escape) << int(boxanswer::no);
        // Every other question as before: Enter says Yes.
        QTest::newRow("yes or no, Enter") << yesno << int(Qt::Key_Return) << int(boxanswer::yes);
        QTest::newRow("yes or no, Escape") << yesno << int(Qt::Key_Escape) << int(boxanswer::no);
        QTest::newRow("yes, no or cancel, Enter")
            << int(boxbuttons::yesnocancel) << int(Qt::Key_Return) << int(boxanswer::yes);
    }

    void messageenterandescape()
    {
        QFETCH(int, buttons);
        QFETCH(int, key);
        QFETCH(int, answer);
        widgetprompts p;
        QStringList shown;
        when_modal_up([&](QWidget& box) {
            shown = button_texts(box);
            type_key_in(box, Qt::Key(key));
        });
        const boxanswer a = p.message(nullptr, QStringLiteral("Net has changed..."),
                                      QStringLiteral("Lose your changes ?"), boxicon::question,
                                      boxbuttons(buttons));
        QCOMPARE(int(a), answer);
        // The buttons are the usual ones whichever is the default.
        QVERIFY2(shown.contains(QStringLiteral("&Yes")) && shown.contains(QStringLiteral("&No")),
                 qPrintable(shown.join(',')));
    }

    void namedbuttons_data()
    {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("key");     // 0: a click on button `clicked`
        QTest::addColumn<int>("clicked"); // for a click
        QTest::addColumn<int>("pressed");
        const QStringList three = {"Use xor-train.log", "Choose another...", "Cancel"};
        QTest::newRow("Enter takes the first") << three << int(Qt::Key_Return) << 0 << 0;
        QTest::newRow("Escape takes the last") << three << int(Qt::Key_Escape) << 0 << 2;
        QTest::newRow("a click on the second") << three << 0 << 1 << 1;
        const QStringList two = {"Choose a log file...", "Cancel"};
        QTest::newRow("two, Escape") << two << int(Qt::Key_Escape) << 0 << 1;
        QTest::newRow("two, Enter") << two << int(Qt::Key_Return) << 0 << 0;
    }

    // The box shows the buttons it is given, in their order, and answers
    // with the number of the one pressed.
    void namedbuttons()
    {
        QFETCH(QStringList, buttons);
        QFETCH(int, key);
        QFETCH(int, clicked);
        QFETCH(int, pressed);
        widgetprompts p;
        QStringList shown;
        QString text;
        when_modal_up([&](QWidget& box) {
            shown = button_texts(box);
            text = static_cast<QMessageBox&>(box).text();
            if (key != 0)
                type_key_in(box, Qt::Key(key));
            else
                static_cast<QMessageBox&>(box).buttons().at(clicked)->click();
        });
        QCOMPARE(p.choose_button(nullptr, QStringLiteral("Train needs a log file"),
                                 QStringLiteral("Use it?"), boxicon::question, buttons),
                 pressed);
        QCOMPARE(shown, buttons);
        QCOMPARE(text, QStringLiteral("Use it?"));
    }

    void filedialogtitles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("a log, open or new")
            << int(filedialogkind::openornew) << "Choose the log file";
        QTest::newRow("an export") << int(filedialogkind::save) << "Export curve";
        QTest::newRow("a data file") << int(filedialogkind::open) << "Choose the data file";
        QTest::newRow("a network to save") << int(filedialogkind::save) << "Save network as";
    }

    // Each file dialog is titled by what it does, never Qt's "Save As".
    void filedialogtitles()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        widgetprompts p;
        QString shown;
        when_modal_up([&](QWidget& dialog) {
            shown = dialog.windowTitle();
            QVERIFY(qobject_cast<QFileDialog*>(&dialog));
            static_cast<QDialog&>(dialog).reject();
        });
        std::string name = "*.log";
        QVERIFY(!p.choose_file(nullptr, filedialogkind(kind), title, name));
        QCOMPARE(shown, title);
        QCOMPARE(name, std::string("*.log"));
    }
};

QTEST_MAIN(promptstest)
#include "prompts_test.moc"
