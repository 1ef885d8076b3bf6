#pragma once

#include "Core/FRect.h"
#include "gui/Widget.h"

#include <memory>
#include <string>

class TiXmlElement;
class VideoPlayer;

namespace GUI
{
// Shows a Theora movie on its rectangle ("VideoWidget" in layer files) and puts
// "VideoWidgetStopped" on the global queue once per opened movie when it ends. Owned by its
// layer; main thread.
class VideoWidget final : public Widget
{
  public:
    VideoWidget(const std::string& name, const TiXmlElement* element);
    ~VideoWidget() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    VideoPlayer* GetPlayer() const { return _player.get(); }
    const std::string& GetFilePath() const { return _filePath; }
    bool IsLooping() const { return _loop; }
    bool UsesVsync() const { return _vsync; }
    // Where the frame picture is drawn; empty when the widget shows nothing.
    const FRect& GetSpriteRect() const { return _spriteRect; }
    bool HasSpriteTexture() const { return _hasSpriteTexture; }

  private:
    void OpenMovie();
    void SetRectangle(const IRect& rect);

    std::unique_ptr<VideoPlayer> _player;
    FRect _spriteRect;
    bool _hasSpriteTexture = false;
    std::string _filePath;
    bool _loop = false;
    bool _vsync = false;
    bool _isStoppedSent = false;
};
} // namespace GUI
