/*
 * Tests reading and writing of three-layer backprop network files. Each patch, cut, changed byte
 * or failed allocation while reading a 2-2-1 record must give no network and exactly one reason.
 * Reads go through read_network on a memstream, which checks only the record, or through
 * read_network_file on a path, which also checks the path and the kind of file. Saves go through
 * write_network_file, tested for permissions, links, special files and the process's file-size
 * limit. A failed save must leave the previous file and its folder exactly as they were.
 */
#include <sys/stat.h>

#include "core/startup.hpp"
#include "networkfiles/networkfile.hpp"
#include "networkfiles/networkfiletest.hpp"
#include "support/allocation_control.hpp"
#include "support/file_size_limit.hpp"

namespace {

using networkfilereadtest = networkfiletest;
using networkfilewritetest = networkfiletest;

const char* const damaged = "the file holds a damaged network: ";

// An untrained 2-2-1 record, the base that the patch cases overwrite and the cut cases shorten.
bytevector freshbytes() { return recordof(backpropnet(2, 2, 1, 0.5, 0.9)); }

// Reads from memory, so only the contents of the record are checked, not the file they came from.
networkfile_read readbytes(const bytevector& bytes)
{
    memstream s(bytes);
    return read_network(s);
}

// A 2-2-1 network file with bytes changed at one place. Offsets as in the
// layout of a network file with N = 6 and matrix records of M = 414 bytes.
struct patchcase {
    const char* name;
    std::size_t offset;
    const char* hex;
    std::string reason;
};

void PrintTo(const patchcase& c, std::ostream* os) { *os << c.name; }

class patchedfiletest : public networkfiletest, public ::testing::WithParamInterface<patchcase> {};

TEST_P(patchedfiletest, IsRefusedWithItsReason)
{
    const patchcase& c = GetParam();
    bytevector bytes = freshbytes();
    const bytevector patch = hexbytes(c.hex);
    // The patch overwrites bytes in place, so the record keeps its length.
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
    const networkfile_read r = readbytes(bytes);
    EXPECT_EQ(r.network, nullptr);
    EXPECT_EQ(r.reason, c.reason);
}

const std::string d = damaged;
const patchcase patchcases[] = {
    {"NeuronCountAboveLimit", 2, "0700", d + "neuron collection holds 7 items but has room for 6"},
    {"NeuronCountNegative", 2, "FFFF", d + "neuron collection holds -1 items but has room for 6"},
    {"FewerNeurons", 2, "0500",
     d + "weights of a network of 5 neurons are not a square matrix of that size"},
    {"NeuronSignalNine", 8 + 51 * 2 + 2, "09", d + "neuron with transfer number 9"},
    {"ItemIsAVector", 8, "ED2C", d + "network item 1 is not a neuron"},
    {"ItemMissing", 8 + 51, "0000", d + "network item 2 is missing"},
    {"UnknownTypeInside", 314, "3412", d + "unknown object type 4660"},
    {"WeightsMissing", 314, "0000", d + "network of 6 neurons without weights"},
    {"WeightsNotSquare", 316, "0500",
     d + "weights of a network of 6 neurons are not a square matrix of that size"},
    {"MatrixRowsAbsurd", 316, "FF7F", d + "matrix of 32767 x 6"},
    {"MatrixColumnsNegative", 318, "00FF", d + "matrix of 6 x -256"},
    {"RowCountAboveLimit", 322, "0700", d + "vector holds 7 items but has room for 6"},
    {"RowShort", 322, "0500", d + "matrix row 1 holds 5 elements instead of 6"},
    {"RowIsNotAVector", 320, "EC2C", d + "matrix row 1 is not a vector"},
    {"ElementIsANeuron", 328, "882C", d + "vector element 1 is not a real"},
    {"FieldCountNegative", 728, "FFFF", d + "network of -1 fields"},
    {"FieldSizeNegative", 730, "00FF", d + "field 1 of -256 neurons"},
    {"MemberNegative", 732, "FFFF", d + "field 1 refers to neuron position -1 of 6"},
    {"MemberPastTheNeurons", 748, "0600", d + "field 4 refers to neuron position 6 of 6"},
    {"InfieldPastTheFields", 750, "0400", d + "field position 4 of 4"},
    {"OutfieldPastTheFields", 752, "FF7F", d + "field position 32767 of 4"},
    {"LastchangeMissing", 770, "0000", d + "network of 6 neurons without lastchange"},
    {"LastchangeNotSquare", 772, "0500",
     d + "lastchange of a network of 6 neurons is not a square matrix of that size"},
    {"OffsetfieldPastTheFields", 1184, "0400", d + "field position 4 of 4"},
    {"HiddenfieldPastTheFields", 1186, "0900", d + "field position 9 of 4"},
    // Read soundly, but not the network that run and learn are written for.
    {"HiddenfieldNone", 1186, "FFFF", "the file holds an inconsistent network"},
    {"InfieldIsTheHiddenLayer", 750, "0100", "the file holds an inconsistent network"},
    {"OutfieldNone", 752, "FFFF", "the file holds an inconsistent network"},
    {"MembersOutOfOrder", 732, "0100 0000", "the file holds an inconsistent network"},
    {"CountsDisagree", 1188, "0300", "the file holds an inconsistent network"},
    {"NoInputs", 1188, "0000", "the file holds an inconsistent network"},
};

// Each neuron is 51 bytes and the first starts at 8. So the weights start at 8 + 6 * 51 = 314
// (rows at 316, columns at 318, row 1 at 320) and the fields at 314 + 414 = 728. lastchange runs
// from 770 to 770 + 414 = 1184, where offsetfield and hiddenfield start. The six
// inconsistent-network cases parse fully but describe fields that run and learn cannot use.
INSTANTIATE_TEST_SUITE_P(Refusals, patchedfiletest, ::testing::ValuesIn(patchcases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(networkfilereadtest, FilesThatHoldNoNetworkAreRefused)
{
    // A vector record and a general neuralnet record are valid objects but not network files; the
    // trailing case is a whole record plus one zero byte.
    memstream vec;
    vec.writeobject(std::make_unique<dynavec>(3).get());
    memstream plainnet;
    plainnet.writeobject(std::make_unique<neuralnet>(4).get());
    bytevector trailing = freshbytes();
    trailing.push_back(0);

    // Each case is written to a real file, so "empty" tests a zero-length file rather than an
    // empty stream.
    const struct {
        const char* name;
        bytevector bytes;
        std::string reason;
    } cases[] = {
        {"empty", {}, "the file is empty"},
        {"one byte", hexbytes("8A"), "the file ends early"},
        {"text", bytevector{'T', 'h', 'e', ' ', 'n', 'e', 't', '\r', '\n'}, "not a network file"},
        {"vector", vec.bytes(), "not a network file"},
        {"general network", plainnet.bytes(), "not a network file"},
        {"no object", hexbytes("0000"), "the file holds no network"},
        {"trailing byte", trailing, d + "bytes follow the network"},
        {"two networks", concat({freshbytes(), freshbytes()}), d + "bytes follow the network"},
    };
    for (const auto& c : cases) {
        writefile(dir / "net.ann", c.bytes);
        const networkfile_read r = read_network_file(dir / "net.ann");
        EXPECT_EQ(r.network, nullptr) << c.name;
        EXPECT_EQ(r.reason, c.reason) << c.name;
    }
}

TEST_F(networkfilereadtest, FilesThatCannotBeOpenedOrReadAreRefused)
{
    // A regular file named plain, so that plain/net.ann, a path that runs through a file, fails as
    // not existing, like a path through a missing folder.
    writefile(dir / "plain", hexbytes("00"));
    const struct {
        std::filesystem::path path;
        const char* reason;
    } cases[] = {
        {dir / "absent.ann", "the file does not exist"},
        {dir / "missing" / "net.ann", "the file does not exist"},
        {dir / "plain" / "net.ann", "the file does not exist"},
        {dir, "the file is a folder"},
        {dir / "pipe.ann", "the file is not a regular file"}, // no writer: must not wait
        {"/dev/zero", "the file is not a regular file"},
        {"", "no file name given"},
    };
    // Opening a FIFO for reading blocks until a writer opens it, so the reader must refuse it
    // without a blocking open or the test hangs.
    ASSERT_EQ(::mkfifo((dir / "pipe.ann").c_str(), 0600), 0);
    for (const auto& c : cases) {
        const networkfile_read r = read_network_file(c.path);
        EXPECT_EQ(r.network, nullptr) << c.path;
        EXPECT_EQ(r.reason, c.reason) << c.path;
    }
}

TEST_F(networkfilereadtest, EveryCutOfANetworkFileEndsEarly)
{
    const bytevector bytes = freshbytes();
    // Every prefix must give the same reason, whether the cut falls in the header, a neuron or a
    // matrix.
    for (std::size_t n = 1; n < bytes.size(); ++n) {
        const networkfile_read r =
            readbytes(bytevector(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_EQ(r.network, nullptr) << "cut at " << n;
        EXPECT_EQ(r.reason, "the file ends early") << "cut at " << n;
    }
    // The same through a file, cut in the middle of the weights.
    writefile(dir / "cut.ann", bytevector(bytes.begin(), bytes.begin() + 500));
    // 500 bytes ends inside the weights, which run from 314 to 728.
    EXPECT_EQ(read_network_file(dir / "cut.ann").reason, "the file ends early");
}

// Any change of a single byte is either refused or read as a network that
// writes back to exactly the changed bytes and can be run and trained.
TEST_F(networkfilereadtest, EveryByteChangedIsReadSafely)
{
    // A trained network, so weights, lastchange and neuron values are nonzero and a change to them
    // is visible.
    const bytevector bytes = recordof(*trainednet(2, 2, 1));
    int accepted = 0;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        // No value here makes a limit larger than the cap, which reads as the cap.
        for (std::uint8_t x : {0x00, 0x01, 0x80, 0xFF}) {
            bytevector changed = bytes;
            changed[k] = x;
            networkfile_read r = readbytes(changed);
            if (r.network == nullptr) {
                EXPECT_NE(r.reason, "") << k;
                continue;
            }
            ++accepted;
            EXPECT_EQ(r.reason, "");
            // An accepted byte must be written back as read, so the reader keeps each value
            // instead of correcting it.
            EXPECT_EQ(recordof(*r.network), changed) << "byte " << k << " := " << int{x};
            // Running and training the accepted network shows that the reader's checks leave a
            // network these calls can work on.
            r.network->run(patterninput(*r.network, 1));
            r.network->learn(patternerror(*r.network, 1));
        }
    }
    // The values (reals, signals that stay valid) can change freely.
    EXPECT_GT(accepted, 1000);
}

// Memory that runs out at any allocation of a read refuses the file, frees
// what was read so far and records 12 only for the fieldlist.
TEST_F(networkfilereadtest, RunningOutOfMemoryAnywhereRefusesTheFile)
{
    const bytevector bytes = freshbytes();
    int fieldlistfailures = 0;
    // n picks which allocation fails; the loop stops at the first n the read gets past without a
    // failure, and that read must give a network.
    for (long n = 1;; ++n) {
        memstream s(bytes);
        // Cleared each round, so the check below sees only what this read set.
        neterror = 0;
        networkfile_read r;
        bool happened = false;
        {
            // The braces end failure's lifetime right after the read, so the checks that follow
            // allocate normally.
            allocation_failure failure(n);
            r = read_network(s);
            happened = failure.happened();
        }
        if (!happened) {
            EXPECT_NE(r.network, nullptr) << r.reason;
            break;
        }
        EXPECT_EQ(r.network, nullptr) << "allocation " << n;
        EXPECT_EQ(r.reason, "not enough memory to read the network") << "allocation " << n;
        EXPECT_TRUE(neterror == 0 || neterror == 12) << neterror;
        if (neterror == 12) ++fieldlistfailures;
    }
    EXPECT_EQ(fieldlistfailures, 1);
}

TEST_F(networkfilereadtest, AnEarlierNeterrorSurvivesAReadThatSucceeds)
{
    // An error set before the read; a successful read leaves it as it was, so an earlier failure
    // stays visible.
    neterror = 7;
    EXPECT_NE(readbytes(freshbytes()).network, nullptr);
    EXPECT_EQ(neterror, 7);
}

std::vector<std::string> folderentries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // directory_iterator yields entries in no fixed order, so the names are sorted before being
    // compared with fixed lists.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t permissions(const std::filesystem::path& p)
{
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    // Drops the file-type bits and keeps the permission, setuid, setgid and sticky bits.
    return st.st_mode & 07777;
}

TEST_F(networkfilewritetest, SaveReplacesTheFileAndLeavesNothingElse)
{
    const backpropnet net(2, 2, 1, 0.5, 0.9);
    // Four bytes that are not a network; the save must replace them whole.
    writefile(dir / "net.ann", hexbytes("0102 0304"));
    const networkfile_result r = write_network_file(dir / "net.ann", net);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.reason, "");
    EXPECT_EQ(readfile(dir / "net.ann"), recordof(net));
    // Only net.ann remains, so nothing the save used along the way is left in the folder.
    EXPECT_EQ(folderentries(dir), std::vector<std::string>{"net.ann"});
}

TEST_F(networkfilewritetest, NewFileGetsTheUsualPermissionsAndAnOldFileKeepsItsOwn)
{
    const backpropnet net(1, 1, 1, 0.5, 0.9);
    // A new file gets 0666 less the umask: 0644 under 022 and 0600 under 077.
    const mode_t oldmask = ::umask(022);
    EXPECT_TRUE(write_network_file(dir / "new.ann", net).ok);
    ::umask(077);
    EXPECT_TRUE(write_network_file(dir / "private.ann", net).ok);
    ::umask(oldmask);
    EXPECT_EQ(permissions(dir / "new.ann"), 0644u);
    EXPECT_EQ(permissions(dir / "private.ann"), 0600u);

    writefile(dir / "shared.ann", {});
    // An existing file keeps its own 0664 after being replaced, instead of the 0644 the umask
    // would give.
    std::filesystem::permissions(dir / "shared.ann", std::filesystem::perms(0664));
    EXPECT_TRUE(write_network_file(dir / "shared.ann", net).ok);
    EXPECT_EQ(permissions(dir / "shared.ann"), 0664u);
}

TEST_F(networkfilewritetest, SaveThroughALinkReplacesTheFileItNames)
{
    const backpropnet net(1, 1, 1, 0.5, 0.9);
    std::filesystem::create_directory(dir / "real");
    writefile(dir / "real" / "net.ann", hexbytes("00"));
    // A relative link target is resolved from the link's folder, here dir.
    std::filesystem::create_symlink("real/net.ann", dir / "link.ann");
    EXPECT_TRUE(write_network_file(dir / "link.ann", net).ok);
    // The link stays a link; the file it names gets the new bytes, and real holds no extra entry.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ann"));
    EXPECT_EQ(readfile(dir / "real" / "net.ann"), recordof(net));
    EXPECT_EQ(folderentries(dir / "real"), std::vector<std::string>{"net.ann"});
}

TEST_F(networkfilewritetest, SaveThroughADanglingChainOfLinksCreatesTheFileItNames)
{
    const backpropnet net(1, 1, 1, 0.5, 0.9);
    std::filesystem::create_directory(dir / "real");
    // first.ann leads to real/second.ann, which leads to real/net.ann, a file that does not exist
    // yet.
    std::filesystem::create_symlink("real/second.ann", dir / "first.ann");
    std::filesystem::create_symlink("net.ann", dir / "real" / "second.ann");
    EXPECT_TRUE(write_network_file(dir / "first.ann", net).ok);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "first.ann"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "real" / "second.ann"));
    EXPECT_EQ(readfile(dir / "real" / "net.ann"), recordof(net));
}

TEST_F(networkfilewritetest, LinksThatLeadNowhereAreReported)
{
    const backpropnet net(1, 1, 1, 0.5, 0.9);
    std::filesystem::create_symlink("missing/net.ann", dir / "lost.ann");
    std::filesystem::create_symlink("loop.ann", dir / "back.ann");
    std::filesystem::create_symlink("back.ann", dir / "loop.ann");
    // One link points into a missing folder; the other two point at each other.
    EXPECT_EQ(write_network_file(dir / "lost.ann", net).reason, "the folder does not exist");
    EXPECT_EQ(write_network_file(dir / "loop.ann", net).reason,
              "the link cannot be followed (a loop of links)");
    // Only the three links remain after both failures.
    EXPECT_EQ(folderentries(dir), (std::vector<std::string>{"back.ann", "loop.ann", "lost.ann"}));
}

TEST_F(networkfilewritetest, FailedSavesLeaveThePreviousFileAsItWas)
{
    const backpropnet net(2, 2, 1, 0.5, 0.9);
    // Four bytes that every failed save below must leave unchanged.
    const bytevector previous = hexbytes("50 52 45 56");
    writefile(dir / "net.ann", previous);
    writefile(dir / "plain", previous);
    std::filesystem::create_directory(dir / "folder.ann");
    writefile(dir / "folder.ann" / "inside", previous);

    const struct {
        std::filesystem::path target;
        const char* reason;
    } cases[] = {
        {dir / "missing" / "net.ann", "the folder does not exist"},
        {dir / "plain" / "net.ann", "the folder does not exist"},
        {dir / "folder.ann", "the target is a folder"},
        {"/dev/full", "the target is not a regular file"},
        {"", "no file name given"},
    };
    for (const auto& c : cases) {
        const networkfile_result r = write_network_file(c.target, net);
        EXPECT_FALSE(r.ok) << c.target;
        EXPECT_EQ(r.reason, c.reason) << c.target;
    }
    EXPECT_EQ(folderentries(dir), (std::vector<std::string>{"folder.ann", "net.ann", "plain"}));
    EXPECT_EQ(folderentries(dir / "folder.ann"), std::vector<std::string>{"inside"});
    EXPECT_EQ(readfile(dir / "net.ann"), previous);
    EXPECT_EQ(readfile(dir / "plain"), previous);

    struct stat st {};
    // /dev/full is a character device, so the save refuses it as not a regular file; the scan of
    // /dev then checks that no entry starting with "full." was left beside it.
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // rfind(prefix, 0) returns 0 only when the name starts with the prefix.
    for (const auto& e : std::filesystem::directory_iterator("/dev"))
        EXPECT_NE(e.path().filename().string().rfind("full.", 0), 0u) << e.path();
}

// A file that may not grow as large as the network: the file-size limit of
// the process, met at once, within the stream's buffer, past it, and in the
// stream's second thread. The user is told of the limit, not of a full disk.
TEST_F(networkfilewritetest, SavePastTheFileSizeLimitLeavesThePreviousFileAsItWas)
{
    const auto net = trainednet(30, 40, 20); // larger than the stream's buffer
    // Megabytes, which the stream writes from a second thread.
    const auto large = trainednet(150, 150, 99);
    const bytevector previous = recordof(backpropnet(1, 1, 1, 0.5, 0.9));
    writefile(dir / "net.ann", previous);

    const struct {
        const backpropnet* network;
        rlim_t room;
    } cases[] = {{net.get(), 0}, {net.get(), 1000}, {net.get(), 100000}, {large.get(), 2000000}};
    for (const auto& [network, room] : cases) {
        networkfile_result r;
        // with_file_size_limit runs the save under a limit of room bytes; the result is taken out
        // through the captured reference.
        with_file_size_limit(room, [&] { r = write_network_file(dir / "net.ann", *network); });

        EXPECT_FALSE(r.ok) << room;
        EXPECT_EQ(r.reason, "the file would be larger than this process may write") << room;
        EXPECT_EQ(readfile(dir / "net.ann"), previous) << room;
        EXPECT_EQ(folderentries(dir), std::vector<std::string>{"net.ann"}) << room;
    }
}

TEST_F(networkfilewritetest, NetworkWithoutAStreamNumberIsNotSaved)
{
    // Taken before the registry is reset, because recordof needs the backprop type numbers.
    const bytevector bytes = freshbytes();
    reset_registry();
    // Only the vector and core units are started again, so backpropnet has no stream type number.
    init_vectors();
    init_core();
    const backpropnet net(1, 1, 1, 0.5, 0.9);
    writefile(dir / "net.ann", hexbytes("00"));
    const networkfile_result r = write_network_file(dir / "net.ann", net);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "the network cannot be written: its class has no stream type number");
    EXPECT_EQ(readfile(dir / "net.ann"), hexbytes("00"));
    EXPECT_EQ(folderentries(dir), std::vector<std::string>{"net.ann"});
    // The bytes taken earlier now fail with their own reason, not as an unknown type.
    EXPECT_EQ(readbytes(bytes).reason,
              "network files cannot be read before the toolkit is started");
}

} // namespace
