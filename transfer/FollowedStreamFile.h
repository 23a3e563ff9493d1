// The export's stream file, packed while it is written: the container compresses each byte once
// the writing has moved past it for good (CrushFollowFile), so that packing the finished stream
// only has to compress its last bytes and seal.
//
// Which bytes are written for good follows from how the stream is written: everything is appended,
// but for a table section's row count, which is written as 0 and set once the section's rows are
// written (the writer notes the count's position with GetPosition, appends the rows, then seeks
// back to correct the count and returns to the end). So the bytes before the position last asked
// for are final once the file is appended to again. Should a write ever land before the bytes
// handed over, the following stops and the finished file is packed whole, as without it: the
// archive never depends on this reading of the writer's pattern.
#pragma once

#include "platform/core/File.h"

class CFollowedStreamFile : public CFile {
public:
    ~CFollowedStreamFile() override;
    // Starts the following of the open file (the system's path to it) under the password set
    // with CrushSetPassword. FALSE leaves it an ordinary file.
    BOOL Follow(const CString& path);
    // Stops the following: the packer then reads the whole file.
    void StopFollowing();
    BOOL IsFollowed() const { return m_bFollowing; }

    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG newLength) override;
    void Abort() override;

private:
    BOOL m_bFollowing = FALSE;
    ULONGLONG m_nPosition = 0;         // where the next write lands
    ULONGLONG m_nEnd = 0;              // the file's length
    ULONGLONG m_nHandedOver = 0;       // bytes the packer may have read
    mutable ULONGLONG m_nAsked = 0;    // the position last asked for
};
