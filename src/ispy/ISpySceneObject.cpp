// One "Sprite" element of a level turned into a scene object again (the editor's apply and insert
// commands), and the texture lookup of the editor's property window.
#include "Core/DiskAccess.h"
#include "Core/math/MathUtils.h"
#include "effects/SpriteTree.h"
#include "game/data/GameInfo.h"
#include "game/widgets/WidgetSupport.h"
#include "ispy/ISpyCommon.h"
#include "ispy/ISpyField.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <rapidxml.hpp>
#include <tinyxml.h>

#include <memory>

namespace
{
typedef rapidxml::xml_node<char> Node;

// The element copies the rebuilt objects were read from; kept while the program runs, as the
// sprite reader may refer to them.
std::vector<std::unique_ptr<TiXmlElement>>& KeptElements()
{
    static std::vector<std::unique_ptr<TiXmlElement>> elements;
    return elements;
}

// The level is parsed with rapidxml but the sprite loader reads TinyXML, so the node is copied
// into a new element first. The result is never null: when the loader gives nothing, an empty
// sprite named "-" is returned. Moving the unique_ptr into the list leaves the element at its
// address, so pointers to it stay valid as the list grows.
DisplayObject2DPtr BuildDisplayObject(const Node* node)
{
    std::unique_ptr<TiXmlElement> element(new TiXmlElement("Sprite"));
    ISpyScene::CopyNode(node, *element);
    ISpyEffectLoader loader;
    DisplayObject2DPtr sprite = loader.LoadSpriteNoScene(element.get());
    KeptElements().push_back(std::move(element));
    if (!sprite)
        sprite = boost::make_shared<Sprite2D>("-", FPoint(0.0f, 0.0f));
    return sprite;
}

// rapidxml keeps pointers and not copies, so name and value are put into the document's own memory
// and live as long as it does. The old attribute is removed first, because a second one of the
// same name would be hidden behind it. A node outside a document is left unchanged.
void SetAttribute(Node* element, const char* name, const std::string& value)
{
    rapidxml::xml_document<char>* document = element->document();
    if (!document)
        return;
    if (rapidxml::xml_attribute<char>* old = element->first_attribute(name))
        element->remove_attribute(old);
    element->append_attribute(
        document->allocate_attribute(document->allocate_string(name), document->allocate_string(value.c_str())));
}

// The rounded "center" anchor of the object's picture.
IPoint PictureCentre(const DisplayObject2DPtr& object)
{
    const Sprite2D* sprite = dynamic_cast<const Sprite2D*>(object.get());
    // An object that is not a Sprite2D gives (0, 0), which makes the position corrections in
    // ReadItem do nothing.
    return sprite ? GameWidgets::RoundPoint(sprite->GetAnchorPoints()[3]) : IPoint(0, 0);
}

int SavedInt(TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? ISpyScene::LeadingInt(value) : 0;
}

// Finds the reference by its address and puts the new object there. In the list A, B with the
// reference B, a new N gives A, N when replacing and A, N, B when inserting. If the reference is
// not in the list, the list stays as it is.
template <class List, class Item>
void PlaceAt(List& list, const ISpySprite* reference, const Item& object, bool replace)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const Item& o) { return o.get() == reference; });
    if (it == list.end())
        return;
    if (replace)
        *it = object;
    else
        list.insert(it, object);
}

bool IsSwing(const std::string& type)
{
    return type == "Swing" || type == "Waves";
}

// Goes through MakeSaveElement, so it also tidies the object's saved element. The sprite's
// constructor copies the level's element there only when "DevMode" is on.
std::string SavedItemId(ISpySprite& object)
{
    const TiXmlElement* attributes = object.MakeSaveElement().FirstChildElement("attributes");
    const char* itemId = attributes ? attributes->Attribute("itemId") : nullptr;
    return itemId ? itemId : "";
}
} // namespace

// Rebuilds one object from its element and puts it at the reference's place, or before it when not
// replacing. The new object is an item when it has a name other than "-", and the reference counts
// as an item when its name is not empty. These two answers give four cases, and when the kinds
// differ the object changes lists and its position is converted. The result is cleared at the
// start, so the reference must not be the same pointer variable.
ISpySpritePtr& ISpyField::ReadItem(ISpySpritePtr& result, const ISpySpritePtr& reference,
                                   rapidxml::xml_node<char>* element, bool replace)
{
    result.reset();
    if (!element)
        return result;
    const std::string id = Xml::NodeStringAttrOr(element, "id", "");
    std::string name = Xml::NodeStringAttrOr(element, "name", "");
    std::string type, itemId, effectName;
    bool rotateShadow = true, hideObject = true, hideOverlays = false, fishAnchor = false;
    FPoint swingOffset;
    Node* attributes = element->first_node("attributes");
    if (attributes)
    {
        type = Xml::NodeStringAttrOr(attributes, "type", "");
        if (type == "Overlay" || type == "Shadow")
            itemId = Xml::NodeStringAttrOr(attributes, "itemId", "");
        else if (IsSwing(type))
        {
            rotateShadow = Xml::NodeBoolAttrOr(attributes, "rotateShadow", true);
            swingOffset = FPoint(static_cast<float>(Xml::NodeIntAttrOr(attributes, "off_x", 0)),
                                 static_cast<float>(Xml::NodeIntAttrOr(attributes, "off_y", 0)));
        }
        else if (type == "ParticleEffect")
        {
            effectName = Xml::NodeStringAttrOr(attributes, "effect_name", "");
            hideObject = Xml::NodeBoolAttrOr(attributes, "hideObject", true);
            hideOverlays = Xml::NodeBoolAttrOr(attributes, "hideOverlays", false);
        }
        else if (type == "Empty")
            fishAnchor = Xml::NodeBoolAttrOr(attributes, "fish_anchor", false);
    }
    // The "-" is written into the element and not just kept here, because the sprite loader reads
    // it too: for a swinging sprite it takes a missing name for an item and would place the
    // picture around its centre. This must happen before the picture is built.
    if (name.empty())
    {
        SetAttribute(element, "name", "-");
        name = "-";
    }
    const bool referenceIsItem = reference && !reference->name.empty();

    if (name != "-")
    {
        const float x = Xml::NodeFloatAttrOr(element, "x", 0.0f);
        const float y = Xml::NodeFloatAttrOr(element, "y", 0.0f);
        // An item is a container at the level's point with its picture inside at (0, 0). The
        // anchor is added to the picture's offset, so that the container's position is the middle
        // of the picture.
        Sprite2DPtr container = boost::make_shared<Sprite2D>("", FPoint(x, y));
        DisplayObject2DPtr picture = BuildDisplayObject(element);
        picture->position = FPoint(0.0f, 0.0f);
        if (Sprite2D* sprite = dynamic_cast<Sprite2D*>(picture.get()))
            sprite->offset = sprite->offset + sprite->GetAnchorPoints()[3];
        container->AddChild(picture);
        ISpyItemPtr item = boost::make_shared<ISpyItem>(container, element, ISpyScene::languageIndex);
        item->id = id;
        item->type = type;
        if (IsSwing(type))
        {
            item->pivotOffset = swingOffset;
            item->hasPivot = true;
            item->rotateChildren = rotateShadow;
        }
        else if (type == "ParticleEffect")
            item->SetHoverEffect(effectName, hideObject, hideOverlays);
        // One item takes another's place, so both lists of items are updated at the same spot and
        // their order is kept.
        if (referenceIsItem)
        {
            ReplaceOrInsert(toFind, reference.get(), item, replace);
            ReplaceOrInsert(findables, reference.get(), item, replace);
        }
        else
        {
            // A plain sprite becomes an item: it keeps its place on the screen.
            const IPoint c = PictureCentre(picture);
            item->names[0].clear();
            item->names[1].clear();
            item->names[0].push_back(name);
            item->name = name;
            TiXmlElement& saved = item->MakeSaveElement();
            // A plain sprite is placed by its corner and an item by its centre, so half the
            // picture is added to the saved and to the live position. A sprite saved at x 100 with
            // its centre at 32 becomes an item at 132.
            const int savedX = SavedInt(saved, "x");
            const int savedY = SavedInt(saved, "y");
            saved.SetAttribute("name", name.c_str());
            saved.SetAttribute("x", std::to_string(savedX + c.x).c_str());
            saved.SetAttribute("y", std::to_string(savedY + c.y).c_str());
            container->position = container->position + FPoint(static_cast<float>(c.x), static_cast<float>(c.y));
            if (reference)
                EraseFromList(others, reference.get());
            toFind.push_back(item);
            findables.push_back(item);
        }
        const bool swing = IsSwing(item->type);
        // Shadows and overlays hold the item's id, while the links to them live in the item
        // object, which is new. They are therefore collected again from the scene. A shadow turns
        // with a swinging item only if rotateChildren is set, an overlay in any case. The item's
        // position and pivot must be final by now, as AttachToPivot reads both.
        for (const ISpySpritePtr& object : sceneObjects)
        {
            if ((object->type != "Shadow" && object->type != "Overlay") || SavedItemId(*object) != item->id)
                continue;
            if (object->type == "Shadow")
            {
                item->AddChild(object);
                if (swing && item->rotateChildren)
                    object->AttachToPivot(*item);
            }
            else
            {
                item->AddLinked(object);
                if (swing)
                    object->AttachToPivot(*item);
            }
        }
        result = item;
    }
    else
    {
        // The anchor's texture name has to be in the element before the picture is built from it.
        if (fishAnchor)
            SetAttribute(element, "texture", "ISpyFishAnchor");
        DisplayObject2DPtr picture = BuildDisplayObject(element);
        ISpySpritePtr sprite = boost::make_shared<ISpySprite>(picture, element, ISpyScene::languageIndex);
        sprite->id = id;
        sprite->type = type;
        sprite->isFishAnchor = fishAnchor;
        if (IsSwing(type))
        {
            sprite->pivotOffset = swingOffset;
            sprite->hasPivot = true;
        }
        if (referenceIsItem)
        {
            // An item becomes a plain sprite: it keeps its place on the screen.
            const IPoint c = PictureCentre(picture);
            sprite->names[0].clear();
            sprite->names[1].clear();
            TiXmlElement& saved = sprite->MakeSaveElement();
            // The reverse of the conversion above: an item at x 132 with the picture's centre at
            // 32 is saved as a sprite at 100, and the live picture moves by the same amount.
            const int savedX = SavedInt(saved, "x");
            const int savedY = SavedInt(saved, "y");
            saved.RemoveAttribute("name");
            saved.SetAttribute("x", std::to_string(savedX - c.x).c_str());
            saved.SetAttribute("y", std::to_string(savedY - c.y).c_str());
            picture->position = picture->position - FPoint(static_cast<float>(c.x), static_cast<float>(c.y));
            EraseFromList(findables, reference.get());
            others.push_back(sprite);
        }
        else
            PlaceAt(others, reference.get(), sprite, replace);
        if (type == "Shadow" || type == "Overlay")
        {
            if (!itemId.empty())
            {
                // Every item with the id gets the sprite, as the loop does not stop at the first.
                // If none matches, the sprite keeps its type and its saved id, and is picked up
                // when an item with that id is rebuilt.
                for (const ISpyItemPtr& item : toFind)
                {
                    if (item->id != itemId)
                        continue;
                    const bool swing = IsSwing(item->type);
                    if (type == "Shadow")
                    {
                        item->AddChild(sprite);
                        if (swing && item->rotateChildren)
                            sprite->AttachToPivot(*item);
                    }
                    else
                    {
                        item->AddLinked(sprite);
                        if (swing)
                            sprite->AttachToPivot(*item);
                    }
                }
            }
            else
            {
                // A shadow or overlay that names no item has nothing to follow, so it loses its
                // attributes and its type and stays as an ordinary sprite.
                if (TiXmlElement* savedAttributes = sprite->element.FirstChildElement("attributes"))
                    sprite->element.RemoveChild(savedAttributes);
                sprite->type.clear();
            }
        }
        result = sprite;
    }
    PlaceAt(sceneObjects, reference.get(), result, replace);
    if (editor)
    {
        if (ISpyItemPtr item = boost::dynamic_pointer_cast<ISpyItem>(result))
            editor->SelectItem(item);
        else
            editor->SelectSprite(result);
    }
    return result;
}

Render::Texture* ISpyField::LoadItemTexture(const std::string& textureName)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    if (textureName == "Empty")
        return registry.GetTexture(textureName, true);
    GameInfo* info = GameInfo::Current();
    const bool atlas = info && info->getGlobalBool("load_atlas", false);
    if (atlas)
        return registry.GetTexture(textureName, true);
    // The folder is joined to the name without a separator, so it must end with one: "art/" and
    // "shell" give "art/shell.png". The file is tried only when the atlas is off, and a missing
    // file falls back to the registry.
    const std::string path = editorTextureFolder + textureName + ".png";
    if (FileExists(path))
    {
        // The caller (the editor's property window) owns the texture made from the file.
        Render::Texture* texture = new Render::Texture();
        texture->SetName(path);
        texture->Load(path);
        texture->Upload(false);
        return texture;
    }
    return registry.GetTexture(textureName, true);
}
