/*
 * Implements the run-time class records of the collection types and the out-of-line members of
 * CStringList, a doubly linked list of heap nodes. The list keeps m_pHead, m_pTail and m_nCount in
 * step: every add or insert links one new node and adds one to the count, and every removal
 * unlinks one node and subtracts one. A POSITION handed out is the node's address, so it stays
 * usable until that node is deleted. Reads and removals at a null position or on an empty list go
 * through Checked and throw std::out_of_range.
 */
#include "platform/core/Collections.h"

#include <stdexcept>

IMPLEMENT_DYNAMIC(CStringArray, CObject)
IMPLEMENT_DYNAMIC(CByteArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CDWordArray, CObject)
IMPLEMENT_DYNAMIC(CObArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CMapStringToString, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CStringList, CObject)

namespace {

// Turns a null node, such as the head of an empty list or a walk that passed the tail, into
// std::out_of_range instead of a null dereference.
template <class N>
N* Checked(N* node)
{
    if (!node)
        throw std::out_of_range("CStringList: no element at this position");
    return node;
}

} // namespace

CStringList::~CStringList()
{
    RemoveAll();
}

CString& CStringList::GetHead() { return Checked(m_pHead)->data; }
const CString& CStringList::GetHead() const { return Checked(m_pHead)->data; }
CString& CStringList::GetTail() { return Checked(m_pTail)->data; }
const CString& CStringList::GetTail() const { return Checked(m_pTail)->data; }

CString CStringList::RemoveHead()
{
    // The text is copied before RemoveAt deletes its node; on an empty list GetHead throws first,
    // so the list is left unchanged.
    CString text = GetHead();
    RemoveAt(m_pHead);
    return text;
}

CString CStringList::RemoveTail()
{
    CString text = GetTail();
    RemoveAt(m_pTail);
    return text;
}

POSITION CStringList::AddHead(const char* text)
{
    // The new node's next is the old head; on an empty list it is also the tail.
    Node* node = new Node{m_pHead, nullptr, CString(text)};
    if (m_pHead)
        m_pHead->prev = node;
    else
        m_pTail = node;
    m_pHead = node;
    ++m_nCount;
    return node;
}

POSITION CStringList::AddTail(const char* text)
{
    Node* node = new Node{nullptr, m_pTail, CString(text)};
    if (m_pTail)
        m_pTail->next = node;
    else
        m_pHead = node;
    m_pTail = node;
    ++m_nCount;
    return node;
}

void CStringList::RemoveAll()
{
    for (Node* node = m_pHead; node;) {
        // The successor is read before the node is deleted, because the node's memory is gone
        // afterwards.
        Node* next = node->next;
        delete node;
        node = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

CString& CStringList::GetNext(POSITION& position)
{
    Node* node = Checked(static_cast<Node*>(position));
    // Past the tail the position becomes null, which ends a caller's walk.
    position = node->next;
    return node->data;
}

const CString& CStringList::GetNext(POSITION& position) const
{
    const Node* node = Checked(static_cast<const Node*>(position));
    position = node->next;
    return node->data;
}

CString& CStringList::GetPrev(POSITION& position)
{
    Node* node = Checked(static_cast<Node*>(position));
    position = node->prev;
    return node->data;
}

CString& CStringList::GetAt(POSITION position) { return Checked(static_cast<Node*>(position))->data; }
const CString& CStringList::GetAt(POSITION position) const { return Checked(static_cast<const Node*>(position))->data; }
void CStringList::SetAt(POSITION position, const char* text) { GetAt(position) = text; }

void CStringList::RemoveAt(POSITION position)
{
    Node* node = Checked(static_cast<Node*>(position));
    (node->prev ? node->prev->next : m_pHead) = node->next;
    (node->next ? node->next->prev : m_pTail) = node->prev;
    delete node;
    --m_nCount;
}

POSITION CStringList::InsertBefore(POSITION position, const char* text)
{
    Node* at = static_cast<Node*>(position);
    // A null position means the head, so inserting before it prepends.
    if (!at)
        return AddHead(text);
    Node* node = new Node{at, at->prev, CString(text)};
    (at->prev ? at->prev->next : m_pHead) = node;
    at->prev = node;
    ++m_nCount;
    return node;
}

POSITION CStringList::InsertAfter(POSITION position, const char* text)
{
    Node* at = static_cast<Node*>(position);
    // A null position means the tail, so inserting after it appends.
    if (!at)
        return AddTail(text);
    Node* node = new Node{at->next, at, CString(text)};
    (at->next ? at->next->prev : m_pTail) = node;
    at->next = node;
    ++m_nCount;
    return node;
}

POSITION CStringList::Find(const char* text, POSITION startAfter) const
{
    // The search starts at the node after startAfter, so passing the last match finds the next
    // one.
    Node* node = startAfter ? static_cast<Node*>(startAfter)->next : m_pHead;
    for (; node; node = node->next) {
        if (node->data == text)
            return node;
    }
    return nullptr;
}

POSITION CStringList::FindIndex(INT_PTR index) const
{
    // An index outside 0 to count - 1 gives null; for example, index 2 in a three-element list
    // walks two links from the head to the tail.
    if (index < 0 || index >= m_nCount)
        return nullptr;
    Node* node = m_pHead;
    while (index-- > 0)
        node = node->next;
    return node;
}
