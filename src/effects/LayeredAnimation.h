#pragma once

#include "Core/IController.h"
#include "gui/Widget.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class LayerObject;
class TiXmlElement;

namespace Render
{
class Texture;
}

// A layer of a layered animation: named objects in document order, drawn with the layer's
// offset and uniform scale. Owned by its LayerSet; main thread.
class AnimLayer
{
  public:
    AnimLayer() = default;
    ~AnimLayer();
    AnimLayer(const AnimLayer&) = delete;
    AnimLayer& operator=(const AnimLayer&) = delete;

    // Uploads the objects the first time it is drawn visible, releases them the first time it
    // is drawn hidden.
    void Draw();
    void Update(float dt);
    // The first object of that name; null when there is none.
    LayerObject* getObject(const std::string& objectName) const;

    bool isVisible = true;
    bool uploaded = false;
    std::string name;
    std::vector<LayerObject*> objects;
    float x = 0, y = 0, scale = 1;
};

// The layers of one layered animation, in document order. Owned by its widget.
class LayerSet
{
  public:
    LayerSet() = default;
    ~LayerSet();
    LayerSet(const LayerSet&) = delete;
    LayerSet& operator=(const LayerSet&) = delete;

    // Reads the first "LayerSet" under the root of the document; false (logged) without one.
    bool Read(const TiXmlElement* root);
    void Clear();
    // The first layer of that name; null when there is none.
    AnimLayer* getLayer(const std::string& layerName) const;

    std::string name;
    std::vector<AnimLayer*> layers;
};

// What the widget and its player share; the widget clears `set` when it dies, so a player left
// with the controller manager stops acting and finishes.
struct LayeredAnimationLink
{
    LayerSet* set = nullptr;
    bool stopped = true;
};

// The controller that steps a layered animation and calls the script's "AnimationDo" every
// frame while it runs. Owned by the controller manager; main thread.
class LayeredAnimationPlayer final : public IController
{
  public:
    // Calls "AnimationReset" once.
    explicit LayeredAnimationPlayer(const boost::shared_ptr<LayeredAnimationLink>& link);

    void Update(float dt) override;
    // True once the widget is gone.
    bool IsFinished() override;
    // The script's "AnimationReset".
    void Reset();

  private:
    boost::shared_ptr<LayeredAnimationLink> _link;
    std::string _playerName;
};

// Process-wide caption and speed values of every layered animation ("SetIdTextScene",
// "SetAlpha", "SetSpeed").
struct LayeredAnimationShared
{
    int sceneNumber = 0;
    int captionX = 0, captionY = 0;
    int captionAlpha = 255;
    int speed = 4;
    Render::Texture* frameTexture = nullptr;
};
LayeredAnimationShared& GetLayeredAnimationShared();

namespace GUI
{
// A small scripted cartoon ("LayeredAnimation" in layer files): the layer set of "mults.xml",
// moved by "mult.lua", drawn in the viewport (150, 28, 500 x 340) under the frame picture
// "#MultBackground" with an optional scene caption. Owned by its layer; main thread.
class LayeredAnimation final : public Widget
{
  public:
    explicit LayeredAnimation(const std::string& name);
    // The element is not read: the widget always sits at (70, 520).
    LayeredAnimation(const std::string& name, const TiXmlElement* element);
    ~LayeredAnimation() override;

    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& query) override;

    // The text id of the caption of a scene number; empty for none (8 and 9 are crossed).
    static std::string SceneTextId(int sceneNumber);

    bool IsLoaded() const { return loaded; }
    bool IsUploaded() const { return uploaded; }
    bool IsPlaying() const { return player && !link->stopped; }
    const LayerSet& GetLayerSet() const { return set; }

  private:
    void Load();
    void CallScript(const std::string& function);

    LayeredAnimationPlayer* player = nullptr;
    bool loaded = false;
    bool uploaded = false;
    LayerSet set;
    boost::shared_ptr<LayeredAnimationLink> link;
};
} // namespace GUI
