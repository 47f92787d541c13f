/*
 * Sorts the files the program is started with by their content and hands each one to the window's
 * path for that kind: a network to File > Open's, a table to Import CSV's, and anything else as
 * the data file. kind_of_file reads at most two bytes of a regular file and compares them with the
 * stored network type numbers. open_start_files makes each path absolute, handles the paths one
 * after another in the order given, and tells the user of any it cannot read.
 */
#include "window/startfiles.hpp"

#include <QFileInfo>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "forms/qtstrings.hpp"
#include "session/importchoices.hpp"
#include "stream/typenumbers.hpp"
#include "window/neuralnetwindow.hpp"

filekind kind_of_file(const std::string& path)
{
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; O_NOCTTY keeps a terminal
    // device from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return filekind::unreadable;
    struct stat st {};
    unsigned char head[2] = {0, 0};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A file shorter than two bytes is never taken for a network, whatever its first byte.
    const bool whole =
        regular && ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head);
    ::close(fd);
    if (!regular) return filekind::unreadable;
    // The stored record begins with its type number, little-endian: a
    // three-layer or layered network's, or an encoded network's (the table's
    // encoding first).
    const auto number = static_cast<std::int16_t>(head[0] | head[1] << 8);
    const bool network = number == backpropnet_number || number == layerednet_number ||
                         number == encodednet_number;
    if (whole && network) return filekind::network;
    // A file that is not a network counts as a table only by its name; its content is not checked
    // here.
    return is_table_name(path) ? filekind::table : filekind::patterns;
}

void open_start_files(neuralnetwindow& window, const std::vector<std::string>& paths)
{
    for (const std::string& given : paths) {
        // Made absolute against the current directory before the file is examined or handed on.
        const std::string path = QFileInfo(qt_text(given)).absoluteFilePath().toStdString();
        switch (kind_of_file(path)) {
        case filekind::network: window.open_as_chosen(filechooser::network, path); break;
        case filekind::table: window.import_as_chosen(path); break;
        case filekind::patterns: window.open_as_chosen(filechooser::data, path); break;
        case filekind::unreadable:
            window.user_prompts().message(nullptr, QString(),
                                          QStringLiteral("Could not open ") + qt_text(path),
                                          boxicon::none, boxbuttons::ok);
            break;
        }
    }
}
