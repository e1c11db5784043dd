#pragma once
// For tests that read or write game files: a fresh folder that is the data
// root while the object lives, the old root put back when it goes.
#include <string>

#include "platform/paths.h"
#include "support/temp_dir.h"

class TempDataRoot : public TempDir {
 public:
  TempDataRoot() : oldRoot_(plat::DataRoot()) { plat::SetDataRoot(path()); }
  ~TempDataRoot() { plat::SetDataRoot(oldRoot_); }

 private:
  std::string oldRoot_;
};
