// The virtual module's XMODEM receiver against an independent sender (lrzsz's sx), so the double
// is checked against a real peer and not only against our own upload code.
#include "emulator/VirtualModule.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fstream>

using namespace kolvex;

namespace {

struct Transfer {
    bool finished = false;
    int exitCode = -1;
    std::string log;
};

// Shuttles bytes between sx and the module until sx ends; every wait is bounded.
Transfer sendWithSx(VirtualModule& module, const QString& file) {
    Transfer transfer;
    auto say = [&module](const std::string& line) {
        std::string answer;
        for (char c : line)
            answer += module.receive(static_cast<std::uint8_t>(c));
        return answer;
    };
    say(":\r");
    const std::string start = say("FWWRT\r"); // the receiver's first NAK
    QProcess sx;
    sx.start(QStandardPaths::findExecutable("sx"), {"-X", "-q", file});
    if (!sx.waitForStarted(5000)) return transfer;
    sx.write(QByteArray::fromStdString(start));
    for (int rounds = 0; rounds < 2000 && sx.state() != QProcess::NotRunning; ++rounds) {
        sx.waitForReadyRead(200);
        const QByteArray bytes = sx.readAllStandardOutput();
        QByteArray answers;
        for (char c : bytes)
            answers += QByteArray::fromStdString(module.receive(static_cast<std::uint8_t>(c)));
        if (!answers.isEmpty()) sx.write(answers);
    }
    if (sx.state() != QProcess::NotRunning) sx.waitForFinished(5000);
    transfer.finished = sx.state() == QProcess::NotRunning && sx.exitStatus() == QProcess::NormalExit;
    transfer.exitCode = sx.exitCode();
    transfer.log = sx.readAllStandardError().toStdString();
    return transfer;
}

} // namespace

TEST(XmodemPeer, SxDeliversAnImageTheModuleStoresAndReadsItsVersionFrom) {
    if (QStandardPaths::findExecutable("sx").isEmpty()) GTEST_SKIP() << "lrzsz's sx is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("firmware.bin");
    std::string image(300, '\0');
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7);
    image.replace(200, 10, "HW4.0FW2.4");
    std::ofstream(path.toStdString(), std::ios::binary) << image;

    for (int nakBurst : {0, 2}) {
        VirtualModule module("4.0", "2.3");
        module.faults().nakBurst = nakBurst;
        const Transfer transfer = sendWithSx(module, path);
        ASSERT_TRUE(transfer.finished) << nakBurst;
        EXPECT_EQ(transfer.exitCode, 0) << nakBurst << transfer.log;
        const auto& stored = module.firmwareImage();
        ASSERT_EQ(stored.size(), 384u); // three blocks, the last padded with 0x1A
        EXPECT_EQ(std::string(stored.begin(), stored.begin() + 300), image);
        EXPECT_EQ(stored.back(), 0x1A);
        EXPECT_EQ(module.fwVersion(), "2.4");
    }
}
