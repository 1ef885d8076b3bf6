#pragma once

#include "Core/FileReader.h"
#include "platform/video/TheoraDataSource.h"

#include <string>

// A movie's bytes through the engine's file reader (loose file or packed archive), read in pieces.
// Owned by its clip; the kit's worker thread reads it once the clip exists.
class UniFileDataSource final : public TheoraDataSource
{
  public:
    explicit UniFileDataSource(const std::string& fileName);

    bool IsOpen() const { return _reader.IsOpen(); }
    int Read(void* buffer, int n) override;
    std::string GetName() const override { return _fileName; }
    void Seek(unsigned long position) override;
    unsigned long GetSize() const override;
    unsigned long GetPosition() const override;

  private:
    std::string _fileName;
    Core::FileReader _reader;
};
