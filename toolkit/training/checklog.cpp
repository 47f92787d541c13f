/*
 * Writes the check file's lines of a training log through writetitle and the shared number
 * formats.
 */
#include "training/checklog.hpp"

#include "textfiles/logwrite.hpp"
#include "textfiles/numformat.hpp"

void write_check_head(textfile& log, const std::string& name, std::int16_t patterns)
{
    writetitle(log, "Check file: " + name + " (" + format_int(patterns, 0) + " patterns)");
}

void write_check_line(textfile& log, std::int32_t epoch, const checkfigures& f)
{
    log.write("Check # ");
    log.write(format_int(epoch, 0));
    log.write(format_real(f.summed, 12, 6));
    log.write(format_real(f.mse, 12, 6));
    // The share right is written only for one-of-N outputs, where evaluate set it; 0.875 shows as
    // 87.5.
    if (f.right) log.write(format_real(100.0 * *f.right, 8, 1));
    log.writeln();
}

void write_best_check(textfile& log, std::int32_t epoch, const checkfigures& f)
{
    writetitle(log, "Best check network kept: epoch " + format_int(epoch, 0));
    // The kept epoch's figures follow the title as an ordinary Check line.
    write_check_line(log, epoch, f);
}
