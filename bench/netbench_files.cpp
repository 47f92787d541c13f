#include "netbench_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "backprop/backpropnet.hpp"
#include "networkfiles/networkfile.hpp"

#include "netbench_common.hpp"
#include "netbench_ours.hpp"

namespace netbench {

namespace {

// Writes bytes to a new file and waits until the system has them on the
// device; false when any step fails.
bool writesynced(const std::string& path, const std::vector<char>& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t r = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (r <= 0) break;
        done += static_cast<std::size_t>(r);
    }
    const bool synced = done == bytes.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace

bool benchfiles()
{
    tempfolder folder;
    std::unique_ptr<backpropnet> net = trainedbiggest();
    if (!folder.ok() || !net) {
        std::fprintf(stderr, "netbench: no temporary folder or no network for the file test\n");
        return false;
    }
    const std::string netfile = folder.file("net.stm");
    const std::string plainfile = folder.file("plain.bin");

    std::vector<double> save, load, plain, synced;
    std::vector<char> bytes;
    std::error_code ec;
    for (int t = 0; t < 5; ++t) {
        // Each write makes a new file, as a first save does.
        std::filesystem::remove(netfile, ec);
        auto start = clock_type::now();
        const networkfile_result written = write_network_file(netfile, *net);
        save.push_back(seconds_since(start));
        if (!written.ok) {
            std::fprintf(stderr, "netbench: saving failed: %s\n", written.reason.c_str());
            return false;
        }

        start = clock_type::now();
        networkfile_read back = read_network_file(netfile);
        load.push_back(seconds_since(start));
        if (!back.network) {
            std::fprintf(stderr, "netbench: loading failed: %s\n", back.reason.c_str());
            return false;
        }
        back.network.reset();

        if (bytes.empty()) {
            const std::uintmax_t size = std::filesystem::file_size(netfile, ec);
            if (ec) {
                std::fprintf(stderr, "netbench: the saved file has no size\n");
                return false;
            }
            bytes.assign(size, 'x');
        }
        std::filesystem::remove(plainfile, ec);
        start = clock_type::now();
        {
            std::ofstream out(plainfile, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.close();
            if (!out) {
                std::fprintf(stderr, "netbench: the plain write failed\n");
                return false;
            }
        }
        plain.push_back(seconds_since(start));

        // The same bytes, then a wait until they are on the disk, as a save
        // waits before it renames its file over the old one: what the disk
        // allows a save.
        std::filesystem::remove(plainfile, ec);
        start = clock_type::now();
        if (!writesynced(plainfile, bytes)) {
            std::fprintf(stderr, "netbench: the synced plain write failed\n");
            return false;
        }
        synced.push_back(seconds_since(start));
    }
    std::printf("save_s=%.3f load_s=%.3f plainwrite_s=%.3f plainsync_s=%.3f\n", median(save),
                median(load), median(plain), median(synced));
    std::fflush(stdout);
    return true;
}

} // namespace netbench
