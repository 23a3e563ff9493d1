// CObject and its run-time class records: every class declared with DECLARE_DYNAMIC can tell its
// class and base; one declared with DECLARE_DYNCREATE can also be created by its class name.
#pragma once

#include "platform/core/WinTypes.h"

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();      // NULL when the class cannot be created by name
    CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;          // NULL when the class is not creatable
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of that exact name, or NULL.
    static CRuntimeClass* FromName(const char* className);
    // Creates an object of the registered class of that name, or returns NULL.
    static CObject* CreateObject(const char* className);
};

// Registers a run-time class so that FromName finds it; used by the IMPLEMENT macros.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* runtimeClass);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
    // The default writes and reads nothing.
    virtual void Serialize(CArchive& ar);

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                      \
public:                                                                  \
    static CRuntimeClass class##class_name;                              \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                    \
    DECLARE_DYNAMIC(class_name)                                          \
    static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)  \
    CRuntimeClass class_name::class##class_name = {                      \
        #class_name, static_cast<int>(sizeof(class_name)), pfnNew,       \
        RUNTIME_CLASS(base_class_name)};                                 \
    static AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));  \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                   \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                 \
    CObject* class_name::CreateObject() { return new class_name; }       \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)
