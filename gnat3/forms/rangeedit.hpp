#pragma once

#include <QLineEdit>
#include <cstdint>
#include <optional>

#include "forms/transferring.hpp"

// Text of an edit as the range-checked fields read it: the first 15
// characters, leading blanks skipped, then one number and nothing else.
std::optional<std::int32_t> parse_int_field(const QString& text);
std::optional<double> parse_real_field(const QString& text);

// An edit control that takes at most n typed characters and checks its
// number against two bounds before its dialog may close.
class rangeedit : public QLineEdit, public transferring {
    Q_OBJECT
public:
    rangeedit(QWidget* parent, int id, int n);

    // The field's name as the user reads it ("Learning rate"), which a
    // refusal begins with, so that it is clear which field to retype.
    void set_field_name(const QString& name) { name_ = name; }

protected:
    // Shows a text the program writes, however long.
    void show_text(const QString& text);

    // Tells the user the bounds (as whole numbers) and hands the text back
    // selected for retyping.
    bool refuse(prompts& p, long lowerbound, long upperbound);
    // The same with a message of the caller's, which names the field itself.
    bool refuse_with(prompts& p, const QString& text);

private:
    int n_; // characters that can be typed
    QString name_;
};

// A signed 32-bit whole number, decimal or (after a $) hexadecimal.
class intrangeedit : public rangeedit {
    Q_OBJECT
public:
    intrangeedit(QWidget* parent, int id, int n, std::int32_t lower, std::int32_t upper);
    bool validate(prompts& p) override;
    int transferfield(void* slot, transferdirection direction) override;

    std::int32_t lowerbound;
    std::int32_t upperbound;
};

// New's hidden layers: a list of 1 to 8 numbers of lowerbound .. upperbound
// neurons (session/hiddenlist.hpp), in one slot of 8 int32 sizes, 0 after
// the last.
class hiddenlistedit : public intrangeedit {
    Q_OBJECT
public:
    static constexpr int most_layers = 8;
    hiddenlistedit(QWidget* parent, int id, int n, std::int32_t lower, std::int32_t upper);
    bool validate(prompts& p) override;
    int transferfield(void* slot, transferdirection direction) override;
};

// A real in decimal notation, shown as 10:4.
class realrangeedit : public rangeedit {
    Q_OBJECT
public:
    realrangeedit(QWidget* parent, int id, int n, double lower, double upper);
    bool validate(prompts& p) override;
    int transferfield(void* slot, transferdirection direction) override;

    double lowerbound;
    double upperbound;
};
