#pragma once
// The COM server frame: a reference-counted object around a class that
// declares its interfaces, with the construction and release hooks of ATL
// (FinalConstruct after allocation, FinalRelease before deletion), and the
// class factory a server hands out for it.
//
// A class T used with ComObject<T> provides:
//   HRESULT FinalConstruct();      // a failure deletes the new object
//   void FinalRelease();           // runs once, before the destructor
//   void* InterfaceFor(REFIID);    // the interface pointer for an id, or null
#include <atomic>
#include <new>

#include "platform/sapi/com_types.h"

namespace kel::sapi {

// Live objects and server locks of this module; DllCanUnloadNow answers S_OK
// only when both are zero. Each module that links this code has its own count.
class ModuleCount {
public:
    static void Add() { count_.fetch_add(1); }
    static void Remove() { count_.fetch_sub(1); }
    static long Count() { return count_.load(); }

private:
    static inline std::atomic<long> count_ {0};
};

template <class T>
class ComObject final : public T {
public:
    // A new object with one reference held by the caller.
    static HRESULT Create(ComObject** out) {
        if (!out) return E_POINTER;
        *out = nullptr;
        auto* object = new (std::nothrow) ComObject();
        if (!object) return E_OUTOFMEMORY;
        object->refs_ = 1;
        HRESULT hr = object->FinalConstruct();
        if (FAILED(hr)) {
            object->refs_ = 0;
            delete object;
            return hr;
        }
        *out = object;
        return S_OK;
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = this->InterfaceFor(iid);
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return refs_.fetch_add(1) + 1; }
    ULONG Release() override {
        ULONG left = refs_.fetch_sub(1) - 1;
        if (left == 0) {
            this->FinalRelease();
            delete this;
        }
        return left;
    }

private:
    ComObject() { ModuleCount::Add(); }
    ~ComObject() { ModuleCount::Remove(); }

    std::atomic<ULONG> refs_ {0};
};

// The class factory of T. Aggregation is refused.
template <class T>
class ClassFactory final : public IClassFactory {
public:
    static HRESULT Create(REFIID iid, void** object) {
        if (!object) return E_POINTER;
        *object = nullptr;
        auto* factory = new (std::nothrow) ClassFactory();
        if (!factory) return E_OUTOFMEMORY;
        HRESULT hr = factory->QueryInterface(iid, object);
        factory->Release();
        return hr;
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return refs_.fetch_add(1) + 1; }
    ULONG Release() override {
        ULONG left = refs_.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        ComObject<T>* created = nullptr;
        HRESULT hr = ComObject<T>::Create(&created);
        if (FAILED(hr)) return hr;
        hr = created->QueryInterface(iid, object);
        created->Release();
        return hr;
    }
    HRESULT LockServer(BOOL lock) override {
        if (lock)
            ModuleCount::Add();
        else
            ModuleCount::Remove();
        return S_OK;
    }

private:
    ClassFactory() = default;
    ~ClassFactory() = default;
    std::atomic<ULONG> refs_ {1};
};

// A reference held for the lifetime of a scope.
template <class I>
class ComPtr {
public:
    ComPtr() = default;
    explicit ComPtr(I* adopted) : p_(adopted) {}
    ComPtr(const ComPtr& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr& operator=(const ComPtr& other) {
        if (this != &other) {
            if (other.p_) other.p_->AddRef();
            Reset();
            p_ = other.p_;
        }
        return *this;
    }
    ~ComPtr() { Reset(); }

    void Reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    I* Get() const { return p_; }
    I* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For out-parameters: releases what is held first.
    I** Put() {
        Reset();
        return &p_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

private:
    I* p_ = nullptr;
};

} // namespace kel::sapi
