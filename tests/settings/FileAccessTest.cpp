/*
 * Checks the two file helpers against real files in a temporary folder. readBoundedFile must
 * refuse a FIFO, a directory, /dev/zero, a missing file and any file above the byte limit, naming
 * the path in its error and leaving the output buffer empty. replaceFile must write through a
 * symlink and keep the target's mode bits, and it must leave no extra file behind. It must refuse
 * read-only files, directories, special files and paths whose folder is missing, and change
 * nothing when it does.
 */
#include "settings/FileAccess.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace kolvex;
using test::slurp;
namespace fs = std::filesystem;

namespace {

// The QTemporaryDir removes itself and everything in it when a test's Folder goes out of scope, so
// cases cannot see each other's files.
struct Folder {
    QTemporaryDir dir;
    fs::path path(const char* name) const { return fs::path(dir.path().toStdString()) / name; }
    QString q(const char* name) const { return QString::fromStdString(path(name).string()); }
};

} // namespace

TEST(BoundedRead, RefusesWhatIsNoFileOrTooLargeBeforeReadingIt) {
    Folder folder;
    // 2000 bytes, twice the 1000-byte limit passed below.
    std::ofstream(folder.path("big")) << std::string(2000, 'x');
    std::ofstream(folder.path("small")) << "[Configuration]\n";
    fs::create_directory(folder.path("folder"));
    // mkfifo is POSIX, so this test needs a POSIX system; the assert stops the test if the FIFO
    // cannot be made.
    ASSERT_EQ(mkfifo(folder.path("fifo").c_str(), 0600), 0);
    struct Case {
        QString path;
        std::string says;
    };
    // A FIFO would block a reader for ever and /dev/zero never ends: neither is opened.
    const std::vector<Case> cases{
        {folder.q("big"), "má víc než 1000 bajtů"}, {folder.q("folder"), "je složka"},
        {folder.q("fifo"), "není obyčejný soubor"}, {QStringLiteral("/dev/zero"), "není obyčejný soubor"},
        {folder.q("missing"), "soubor neexistuje"},
    };
    for (const auto& c : cases) {
        // Starts non-empty so the check below proves a refused read clears the buffer rather than
        // leaving old data.
        QByteArray content("left over");
        const FileResult read = readBoundedFile(c.path, 1000, content);
        EXPECT_FALSE(read) << c.says;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
        // The error must also name the path it refused.
        EXPECT_NE(read.error.find(c.path.toStdString()), std::string::npos) << read.error;
        EXPECT_TRUE(content.isEmpty());
    }
    QByteArray content;
    // 16 bytes, under the limit, so the whole file is read.
    ASSERT_TRUE(readBoundedFile(folder.q("small"), 1000, content));
    EXPECT_EQ(content, "[Configuration]\n");
}

TEST(ReplaceFile, KeepsLinksAndPermissionsAndLeavesNothingBehind) {
    Folder folder;
    std::ofstream(folder.path("target")) << "old";
    fs::permissions(folder.path("target"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(folder.path("target"), folder.path("link"));

    // Writes through the link, not to the target's own path.
    ASSERT_TRUE(replaceFile(folder.q("link"), "new"));
    // The link must survive, so the new bytes went to the target and did not replace the link.
    EXPECT_TRUE(fs::is_symlink(folder.path("link")));
    EXPECT_EQ(slurp(folder.path("target")), "new");
    EXPECT_EQ(fs::status(folder.path("target")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Hidden and System also count dot files and links, so exactly target and link means no
    // temporary file was left.
    EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

TEST(ReplaceFile, RefusesWhatCannotBeReplacedAndChangesNothing) {
    Folder folder;
    std::ofstream(folder.path("readonly")) << "keep";
    fs::permissions(folder.path("readonly"), fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(folder.path("folder"));
    ASSERT_EQ(mkfifo(folder.path("fifo").c_str(), 0600), 0);
    struct Case {
        QString path;
        std::string says;
    };
    // Read-only is the file's own mode: refused also where the user (root, say) could write it anyway.
    const std::vector<Case> cases{
        {folder.q("readonly"), "jen pro čtení"},
        {folder.q("folder"), "je složka"},
        {folder.q("fifo"), "není obyčejný soubor"},
        {QStringLiteral("/dev/null"), "není obyčejný soubor"},
        {QString::fromStdString((folder.path("missing") / "state.e40").string()), "složka neexistuje"},
    };
    for (const auto& c : cases) {
        const FileResult written = replaceFile(c.path, "new");
        EXPECT_FALSE(written) << c.says;
        EXPECT_NE(written.error.find(c.says), std::string::npos) << written.error;
    }
    // Content and mode are checked after every refusal has run.
    EXPECT_EQ(slurp(folder.path("readonly")), "keep");
    EXPECT_EQ(fs::status(folder.path("readonly")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read);
    // Only readonly, folder and fifo: no refused case created anything, not even the missing
    // folder.
    EXPECT_EQ(QDir(folder.dir.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                  .size(),
              3);
}
