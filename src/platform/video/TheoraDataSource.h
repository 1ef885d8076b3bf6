#pragma once

#include <string>
#include <vector>

// Where a clip's Ogg bytes come from. Owned by its clip; read by the kit's worker thread only
// once the clip exists (the creating thread reads the headers before that).
class TheoraDataSource
{
  public:
    virtual ~TheoraDataSource() = default;
    // Bytes copied, at most n; 0 at the end.
    virtual int Read(void* buffer, int n) = 0;
    virtual std::string GetName() const = 0;
    // Absolute byte position from the start.
    virtual void Seek(unsigned long position) = 0;
    virtual unsigned long GetSize() const = 0;
    virtual unsigned long GetPosition() const = 0;
};

// Bytes held in memory (generated movies, benchmarks).
class TheoraMemoryDataSource final : public TheoraDataSource
{
  public:
    TheoraMemoryDataSource(const std::string& name, std::vector<unsigned char> bytes);

    int Read(void* buffer, int n) override;
    std::string GetName() const override { return _name; }
    void Seek(unsigned long position) override;
    unsigned long GetSize() const override { return _bytes.size(); }
    unsigned long GetPosition() const override { return _position; }

  private:
    std::string _name;
    std::vector<unsigned char> _bytes;
    unsigned long _position = 0;
};
