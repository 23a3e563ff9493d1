// CXYBinary: the point array of the digital-curve tables' DIGITS column. A curve is held as
// (x, y) pairs of doubles in one global memory block, so the long-binary column exchange fetches
// and stores it unchanged. Pair i occupies bytes 16*i to 16*i+15: x, then y, each an 8-byte
// little-endian IEEE double. The block may be larger than m_dwDataLength; the number of pairs
// is m_dwDataLength / 16, any remainder of a length that came from a file or a database ignored.
// Unless a caller appends out of order the pairs stand in ascending x, which the search relies on.
//
// Doubles compare equal when they differ by strictly less than 5e-11. Allocation failures give
// FALSE and leave the array as it was (RemoveX keeps what it removed before the failure;
// operator= is left without a block and raises the memory exception).
#pragma once

#include "platform/odbc/LongBinary.h"

class CXYBinary : public CLongBinary {
public:
    // No pairs, a fresh 16-byte zero-filled block, growth step 4096 bytes.
    CXYBinary();
    ~CXYBinary() override;
    CXYBinary(const CXYBinary&) = delete;
    CXYBinary& operator=(const CXYBinary& other);

    // Frees the block; no block and length 0 afterwards.
    void FreeData();
    // A step above 0 replaces the growth step; without a block, a fresh 16-byte block.
    void SetGrowBy(int growBy);

    int GetCount() const;
    // The coordinate of pair i; 0.0 outside 0..count-1.
    double GetX(int i) const;
    double GetY(int i) const;

    // Binary search over the ascending coordinate (x or y) for the value with the operator "=",
    // "<", ">", "<=" or ">=": the index of the pair that satisfies it nearest the value, or -1.
    // Any other operator text gives -1.
    int Find(double value, const char* op, BOOL byX) const;
    int FindX(double value, const char* op) const { return Find(value, op, TRUE); }
    int FindY(double value, const char* op) const { return Find(value, op, FALSE); }
    // TRUE when no consecutive x values break the order (equal neighbours never do).
    BOOL IsSorted(BOOL ascending) const;

    // Adds the pair at the end, growing the block by the growth step when it is full; FALSE
    // without a block.
    BOOL Append(double x, double y);
    // Overwrites the pair whose x equals x; FALSE when there is none.
    BOOL ReplaceY(double x, double y);
    // Replaces the pair of the same x, or inserts the pair where x keeps the order.
    BOOL InsertSorted(double x, double y);
    // Removes every pair whose x equals x; FALSE when there is none.
    BOOL RemoveX(double x);
    // Keeps the pairs whose x and y lie strictly between -999999999 and 999999999, ordered by x;
    // of pairs with equal x the later one wins.
    BOOL RemoveNulls();
    // Reverses the array when its first two x values are not in the asked order (equal ones are
    // reversed); fewer than two pairs stay as they are.
    void SetOrder(BOOL ascending);
    // Moves the pairs whose x lies in [top, bottom] by (newTop - top), keeps the array ordered
    // and drops the pairs the moved ones land on. A top above bottom moves everything from top
    // to the end. FALSE, and nothing changed, when no pair lies in the interval.
    BOOL ShiftInterval(double top, double bottom, double newTop);

    int m_nGrowBy = 4096;

private:
    double Coordinate(const unsigned char* pairs, int i, BOOL byX) const;
    // Replaces the block by a new one of exactly `bytes` filled by `fill`; FALSE when memory
    // runs out.
    template <class Fill> BOOL Rebuild(SIZE_T bytes, Fill fill);
};
