// The file layer on the Windows kernel: whole elements, the three origins and
// the failures it reports.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/file.h"

TEST(Win32File, ReadsWholeElementsSeeksAndReportsFailures) {
    const char* name = "win32_file_test.bin";
    std::FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 10; ++i) std::fputc(i, f);
    std::fclose(f);

    FileHandle* file = fileOpen(name, "rb");
    ASSERT_NE(file, nullptr);
    uint8_t bytes[16] = {};
    EXPECT_EQ(fileRead(bytes, 4, 2, file), 2);
    EXPECT_EQ(bytes[7], 7);
    EXPECT_EQ(fileTell(file), 8);
    EXPECT_EQ(fileRead(bytes, 4, 1, file), 0);  // two bytes left: no whole element
    EXPECT_EQ(fileSeek(file, -3, FileEnd), 0);
    EXPECT_EQ(fileTell(file), 7);
    EXPECT_EQ(fileSeek(file, 2, FileCurrent), 0);
    EXPECT_EQ(fileTell(file), 9);
    EXPECT_EQ(fileSeek(file, 1, FileBegin), 0);
    EXPECT_EQ(fileRead(bytes, 1, 1, file), 1);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(fileSeek(file, -100, FileBegin), 1);  // before the start
    EXPECT_EQ(fileSeek(file, 0, 7), 1);             // no such origin
    EXPECT_EQ(fileClose(file), 0);
    std::remove(name);

    EXPECT_EQ(fileOpen("no-such-file.bin", "rb"), nullptr);
}
