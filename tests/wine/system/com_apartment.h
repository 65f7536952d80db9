// COM for the lifetime of a test program, as the toolkit sets it up for the wizard's thread.
#pragma once

#include <ole2.h>

namespace systest {

class OleApartment {
  public:
    OleApartment() : ok_(SUCCEEDED(::OleInitialize(nullptr))) {}
    ~OleApartment() {
        if (ok_) {
            ::OleUninitialize();
        }
    }
    OleApartment(const OleApartment&) = delete;
    OleApartment& operator=(const OleApartment&) = delete;

    bool ok() const { return ok_; }

  private:
    bool ok_;
};

}  // namespace systest
