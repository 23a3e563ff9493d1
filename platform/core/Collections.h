// The class library's collections as the system uses them: arrays (indexed, growable), string
// and pointer maps keyed by exact text, and a string list walked by POSITION.
#pragma once

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

#include <map>
#include <vector>

typedef void* POSITION;

// A growable array. Indexes out of range are a programming error (checked with at()).
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_data.empty(); }
    // New elements are value-initialised (zero for numbers); growBy has no effect.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) { (void)growBy; m_data.resize(static_cast<size_t>(newSize < 0 ? 0 : newSize)); }
    void RemoveAll() { m_data.clear(); }
    void FreeExtra() { m_data.shrink_to_fit(); }

    const TYPE& GetAt(INT_PTR index) const { return m_data.at(static_cast<size_t>(index)); }
    TYPE& ElementAt(INT_PTR index) { return m_data.at(static_cast<size_t>(index)); }
    void SetAt(INT_PTR index, ARG_TYPE element) { m_data.at(static_cast<size_t>(index)) = element; }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    INT_PTR Add(ARG_TYPE element) { m_data.push_back(element); return GetSize() - 1; }
    // Grows the array when the index lies beyond its end.
    void SetAtGrow(INT_PTR index, ARG_TYPE element)
    {
        if (index >= GetSize())
            SetSize(index + 1);
        SetAt(index, element);
    }
    INT_PTR Append(const CArray& other) { INT_PTR at = GetSize(); m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end()); return at; }
    void Copy(const CArray& other) { if (this != &other) m_data = other.m_data; }
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1)
    {
        if (index >= GetSize())
            SetSize(index);
        m_data.insert(m_data.begin() + index, static_cast<size_t>(count), element);
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

    typename std::vector<TYPE>::const_iterator begin() const { return m_data.begin(); }
    typename std::vector<TYPE>::const_iterator end() const { return m_data.end(); }

protected:
    std::vector<TYPE> m_data;
};

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_DYNAMIC(CStringArray)
public:
    INT_PTR Add(const char* text) { return CArray::Add(CString(text)); }
    using CArray::Add;
};

class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_DYNAMIC(CByteArray)
public:
    // The element count in the archive's count form, then the bytes.
    void Serialize(CArchive& ar) override;
    bool operator==(const CByteArray& other) const { return m_data == other.m_data; }
    bool operator!=(const CByteArray& other) const { return m_data != other.m_data; }
};

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
};

// Arrays of pointers do not own what they point at.
class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObArray)
};

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

// A map keyed by exact (case-sensitive) text. GetStartPosition/GetNextAssoc walk it in key order.
template <class VALUE, class ARG_VALUE>
class CMapStringTo : public CObject {
public:
    explicit CMapStringTo(INT_PTR blockSize = 10) { (void)blockSize; }
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_map.empty(); }
    BOOL Lookup(const char* key, VALUE& value) const
    {
        auto it = m_map.find(CString(key));
        if (it == m_map.end())
            return FALSE;
        value = it->second;
        return TRUE;
    }
    // Adds the key or replaces its value.
    void SetAt(const char* key, ARG_VALUE value) { m_map[CString(key)] = value; }
    VALUE& operator[](const char* key) { return m_map[CString(key)]; }
    BOOL RemoveKey(const char* key) { return m_map.erase(CString(key)) > 0; }
    void RemoveAll() { m_map.clear(); }

    POSITION GetStartPosition() const
    {
        return m_map.empty() ? nullptr : ToPosition(m_map.begin());
    }
    void GetNextAssoc(POSITION& position, CString& key, VALUE& value) const
    {
        auto it = FromPosition(position);
        key = it->first;
        value = it->second;
        ++it;
        position = it == m_map.end() ? nullptr : ToPosition(it);
    }

private:
    typedef std::map<CString, VALUE> Map;
    // A POSITION is the address of the map node's key.
    static POSITION ToPosition(typename Map::const_iterator it) { return const_cast<CString*>(&it->first); }
    typename Map::const_iterator FromPosition(POSITION position) const
    {
        return m_map.find(*static_cast<const CString*>(position));
    }

    Map m_map;
};

class CMapStringToString : public CMapStringTo<CString, const char*> {
    DECLARE_DYNAMIC(CMapStringToString)
public:
    using CMapStringTo::CMapStringTo;
};

class CMapStringToPtr : public CMapStringTo<void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    using CMapStringTo::CMapStringTo;
};

// A doubly linked list of texts. A POSITION stays valid until its element is removed.
class CStringList : public CObject {
    DECLARE_DYNAMIC(CStringList)
public:
    CStringList() = default;
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;
    ~CStringList() override;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    CString& GetHead();
    const CString& GetHead() const;
    CString& GetTail();
    const CString& GetTail() const;
    CString RemoveHead();
    CString RemoveTail();
    POSITION AddHead(const char* text);
    POSITION AddTail(const char* text);
    void RemoveAll();

    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }
    CString& GetNext(POSITION& position);
    const CString& GetNext(POSITION& position) const;
    CString& GetPrev(POSITION& position);
    CString& GetAt(POSITION position);
    const CString& GetAt(POSITION position) const;
    void SetAt(POSITION position, const char* text);
    void RemoveAt(POSITION position);
    POSITION InsertBefore(POSITION position, const char* text);
    POSITION InsertAfter(POSITION position, const char* text);
    // The first element equal to the text, searched after startAfter (or from the head).
    POSITION Find(const char* text, POSITION startAfter = nullptr) const;
    POSITION FindIndex(INT_PTR index) const;

private:
    struct Node {
        Node* next;
        Node* prev;
        CString data;
    };
    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};
