// The range-checked fields: how they read their text and move values
// between text and record slots.

#include <QTest>
#include <cstdint>
#include <cstring>

#include "forms/ids.hpp"
#include "forms/rangeedit.hpp"

// Checks the text parsers parse_int_field and parse_real_field, which give an empty optional on
// failure, then the intrangeedit and realrangeedit fields. Each field is built with a parent, an
// id, a width and a range. transferfield moves a value between the field's text and a slot: size
// gives the slot's byte count, set writes the slot into the text, and get reads the text back into
// the slot. The last test shows that typing is capped at a length while set is not.
class rangeedittest : public QObject {
    Q_OBJECT

private slots:
    void readswholenumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<qint64>("value");
        QTest::newRow("plain") << "42" << true << qint64(42);
        QTest::newRow("leading blanks") << "   -7" << true << qint64(-7);
        QTest::newRow("plus") << "+5" << true << qint64(5);
        // A leading $ marks hex, so $1F is 31.
        QTest::newRow("hex") << "$1F" << true << qint64(31);
        QTest::newRow("negative hex") << "-$10" << true << qint64(-16);
        QTest::newRow("largest") << "2147483647" << true << qint64(2147483647);
        QTest::newRow("smallest") << "-2147483648" << true << qint64(-2147483648LL);
        // One past the int32 maximum is refused, in decimal and in hex ($80000000).
        QTest::newRow("too large") << "2147483648" << false << qint64(0);
        QTest::newRow("hex too large") << "$80000000" << false << qint64(0);
        // Only the first 15 of these 16 characters are read, so the X is dropped and the value is
        // 1.
        QTest::newRow("only 15 characters count") << "000000000000001X" << true << qint64(1);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("blanks") << "   " << false << qint64(0);
        // Leading blanks are skipped but trailing ones are refused.
        QTest::newRow("trailing blank") << "12 " << false << qint64(0);
        QTest::newRow("real") << "1.5" << false << qint64(0);
        QTest::newRow("bare dollar") << "$" << false << qint64(0);
        QTest::newRow("two signs") << "+-1" << false << qint64(0);
        QTest::newRow("letters") << "1a" << false << qint64(0);
        // Only ASCII digits count; other Unicode digits are refused.
        QTest::newRow("wide digit") << QStringLiteral("\u0661") << false << qint64(0);
    }

    void readswholenumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        QFETCH(qint64, value);
        const auto parsed = parse_int_field(text);
        QCOMPARE(parsed.has_value(), parses);
        // The value is compared only on success, so failing rows carry 0 just to fill the column.
        if (parses) QCOMPARE(qint64(*parsed), value);
    }

    void readsreals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<double>("value");
        QTest::newRow("fraction") << "0.5" << true << 0.5;
        QTest::newRow("as written") << "    0.5000" << true << 0.5;
        QTest::newRow("exponent") << " -1.5E-2" << true << -0.015;
        QTest::newRow("whole") << "100" << true << 100.0;
        // A comma is refused as the decimal mark, so the parse does not follow the locale.
        QTest::newRow("comma") << "0,5" << false << 0.0;
        QTest::newRow("trailing blank") << "0.5 " << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        // A value beyond double's range is refused rather than becoming infinity.
        QTest::newRow("beyond double") << "1e999" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }

    void readsreals()
    {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        QFETCH(double, value);
        const auto parsed = parse_real_field(text);
        QCOMPARE(parsed.has_value(), parses);
        if (parses) QCOMPARE(*parsed, value);
    }

    void intfieldtransfers()
    {
        QWidget parent;
        intrangeedit e(&parent, trainparam_id::max_iterations, 6, 0, 100000);
        std::int32_t slot = -12;
        // Size needs no slot; 4 is the byte count of an int32 slot.
        QCOMPARE(e.transferfield(nullptr, transferdirection::size), 4);
        QCOMPARE(e.transferfield(&slot, transferdirection::set), 4);
        QCOMPARE(e.text(), QStringLiteral("-12"));
        // 999999 is over the field's 100000 maximum, yet get still stores it.
        e.setText("999999"); // no range check on get
        QCOMPARE(e.transferfield(&slot, transferdirection::get), 4);
        QCOMPARE(slot, 999999);
        e.setText("junk");
        e.transferfield(&slot, transferdirection::get);
        // Text that does not parse sets the slot to 0 rather than keeping -12.
        QCOMPARE(slot, 0);
    }

    void realfieldtransfers()
    {
        QWidget parent;
        // A display-only field: a 10-character number in a 6-character field
        // is shown whole.
        realrangeedit e(&parent, allin_id::current_error, 6, 0, 9999.9);
        double slot = 9999.0;
        // 8 bytes, the size of a double slot.
        QCOMPARE(e.transferfield(nullptr, transferdirection::size), 8);
        QCOMPARE(e.transferfield(&slot, transferdirection::set), 8);
        // Set writes four decimals right-aligned in 10 characters, past the width of 6.
        QCOMPARE(e.text(), QStringLiteral(" 9999.0000"));
        e.setText("-3.25");
        QCOMPARE(e.transferfield(&slot, transferdirection::get), 8);
        QCOMPARE(slot, -3.25);
        e.setText("x");
        e.transferfield(&slot, transferdirection::get);
        QCOMPARE(slot, 0.0);
    }

    void typingstopsatthelimitbutdeletingdoesnot()
    {
        QWidget parent;
        realrangeedit e(&parent, allin_id::current_error, 6, 0, 9999.9);
        QTest::keyClicks(&e, "12345678");
        // Typing stops at the 6-character width.
        QCOMPARE(e.text(), QStringLiteral("123456"));
        double slot = 1.0;
        e.transferfield(&slot, transferdirection::set);
        e.setFocus();
        // Moves the cursor to the end without selecting, so Backspace removes the final 0.
        e.end(false);
        QTest::keyClick(&e, Qt::Key_Backspace);
        // Set wrote "    1.0000", 10 characters, and Backspace left 9.
        QCOMPARE(e.text(), QStringLiteral("    1.000"));
        QTest::keyClicks(&e, "99");
        // Only one 9 got in, bringing the text back to 10 characters. Typing stops at the length
        // set wrote, not at 6.
        QCOMPARE(e.text(), QStringLiteral("    1.0009"));
    }
};

QTEST_MAIN(rangeedittest)
#include "rangeedit_test.moc"
