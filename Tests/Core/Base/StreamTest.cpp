/*
 * Tests the stream classes: MemoryStream over a growable byte buffer, the CopyFrom helper of
 * base::Stream, FrameStream as a read-only window into another stream, and FileStream's reporting
 * on close. The cases pin the edge rules. Offset 0 from the end lands on the last byte, seeks are
 * clamped to 0 through the size, writes grow the buffer only as far as needed, and reads and
 * copies stop at the end and return how much was moved.
 */
#include "Core/Base/Stream.h"

#include <gtest/gtest.h>

#include <numeric>

using base::MemoryStream;

TEST(MemoryStream, SeekFromEndCountsFromLastByteAndClamps)
{
    MemoryStream ten(std::vector<uint8_t>(10));
    // With ten bytes, offset 0 from the end gives 9. Offset 5 gives 14, which is clamped to 10.
    // Going back 50 from 10 is clamped to 0.
    EXPECT_EQ(ten.Seek(0, base::SEEK_FROM_END), 9u);
    EXPECT_EQ(ten.Seek(5, base::SEEK_FROM_END), 10u); // clamped to the size
    EXPECT_EQ(ten.Seek(-50, base::SEEK_FROM_CURRENT), 0u);

    MemoryStream empty;
    // On an empty stream, the end minus one would be -1, so the position is clamped to 0.
    EXPECT_EQ(empty.Seek(0, base::SEEK_FROM_END), 0u);
    EXPECT_TRUE(empty.IsEof());
}

TEST(MemoryStream, WriteGrowsExactlyAndReadStopsAtEnd)
{
    MemoryStream s;
    const uint8_t bytes[] = {1, 2, 3};
    EXPECT_EQ(s.Write(bytes, 3), 3u);
    EXPECT_EQ(s.GetSize(), 3u);
    s.Seek(1, base::SEEK_FROM_START);
    // Writing three bytes at position 1 overwrites two and appends one, so the size is 4 and the
    // data is 1,1,2,3.
    EXPECT_EQ(s.Write(bytes, 3), 3u);
    EXPECT_EQ(s.GetSize(), 4u);

    s.Seek(2, base::SEEK_FROM_START);
    uint8_t out[8] = {};
    // Reading from position 2 finds only two bytes, 2 and 3, before the end.
    EXPECT_EQ(s.Read(out, 8), 2u);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 3);
    EXPECT_TRUE(s.IsEof());
}

TEST(MemoryStream, ResizeKeepsOrDropsContentAndClampsPosition)
{
    MemoryStream s(std::vector<uint8_t>{9, 8, 7, 6});
    s.Seek(4, base::SEEK_FROM_START);
    // Shrinking to two bytes while keeping content pulls position 4 back to 2 and keeps 9 and 8.
    s.Resize(2, true);
    EXPECT_EQ(s.GetPosition(), 2u);
    EXPECT_EQ(s.Data()[1], 8);
    // Resizing without keeping the content leaves zeroed bytes.
    s.Resize(3, false);
    EXPECT_EQ(s.Data()[0], 0);
}

TEST(Stream, CopyFromCountsAllOrRemainder)
{
    // The size is not a multiple of 1 MiB. iota stores each value modulo 256 in the uint8_t
    // elements.
    std::vector<uint8_t> data(3 * 1024 * 1024 + 17);
    std::iota(data.begin(), data.end(), 0);
    MemoryStream source(data);

    MemoryStream all;
    source.Seek(100, base::SEEK_FROM_START);
    // COPY_ALL rewinds the source first, so all bytes are copied even though the position was 100.
    EXPECT_EQ(all.CopyFrom(source, base::Stream::COPY_ALL), data.size()); // rewinds first
    EXPECT_EQ(std::vector<uint8_t>(all.Data(), all.Data() + all.GetSize()), data);

    MemoryStream part;
    source.Seek(static_cast<int32_t>(data.size() - 5), base::SEEK_FROM_START);
    // Only the five bytes left before the end are copied. A count of 0 copies nothing.
    EXPECT_EQ(part.CopyFrom(source, 100), 5u);
    EXPECT_EQ(part.CopyFrom(source, 0), 0u);
}

TEST(FrameStream, ReadsOnlyItsWindow)
{
    MemoryStream source(std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7});
    // The window starts at offset 2 and is four bytes long, covering source bytes 2 to 5.
    base::FrameStream frame(source, 2, 4);
    uint8_t out[8] = {};
    EXPECT_EQ(frame.Read(out, 8), 4u);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[3], 5);
    EXPECT_TRUE(frame.IsEof());
    EXPECT_EQ(frame.Write(out, 1), 0u);
    // Offsets from the end count from the window's last byte: 4 minus 1 gives 3.
    EXPECT_EQ(frame.Seek(0, base::SEEK_FROM_END), 3u);
}

TEST(Stream, CopyFromStopsAtAShortWriteAndCountsWhatArrived)
{
    // A destination that takes at most four bytes, like a full disk.
    class Full : public MemoryStream
    {
    public:
        uint32_t Write(const void* buffer, uint32_t length) override
        {
            // Takes no more than what keeps the total size at four bytes or less.
            return MemoryStream::Write(buffer, std::min<uint32_t>(length, 4 - std::min(4u, GetSize())));
        }
    };
    MemoryStream source(std::vector<uint8_t>(10, 7));
    Full full;
    EXPECT_EQ(full.CopyFrom(source, base::Stream::COPY_ALL), 4u);
}

TEST(FileStream, CloseReportsDataThatCouldNotBeWritten)
{
    base::FileStream full;
    // Skipped where /dev/full cannot be opened. Every write that reaches it fails as on a full
    // disk.
    if (full.Open("/dev/full", base::FileStream::WRITE, base::FileStream::OPEN_EXISTING) != VN_OK)
        GTEST_SKIP() << "no /dev/full here";
    const char bytes[16] = {};
    full.Write(bytes, sizeof bytes); // buffered: the failure shows when the buffer is flushed
    EXPECT_EQ(full.Close(), VN_FAIL);
    EXPECT_EQ(full.Close(), VN_FAIL); // nothing open any more
}
