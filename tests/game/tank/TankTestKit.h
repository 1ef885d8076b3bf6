#pragma once

#include "game/data/GameInfo.h"
#include "game/tank/Beauty.h"
#include "gui/WidgetTestKit.h"
#include "platform/Random.h"
#include "support/LogCapture.h"

#include <rapidxml.hpp>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace TankTest
{
// A decoration as the tank's mover would make it, without the mover's placement: points are in
// the decoration's own space.
class TestBeauty : public Beauty
{
  public:
    using Beauty::Beauty;
    void MouseUp(const IPoint&) override {}
    int GetHoverState(const IPoint&) override { return 0; }
    bool IsFinished() override { return false; }
};

// The widget kit (recording device, registry, sample recorder), a game state, the 15-bit
// generator seeded and parsed XML kept alive.
class Fixture : public WidgetTest::WidgetFixture
{
  protected:
    void SetUp() override
    {
        WidgetTest::WidgetFixture::SetUp();
        Platform::SeedRandom(7);
        info.reset(new GameInfo());
    }
    void TearDown() override
    {
        info.reset();
        WidgetTest::WidgetFixture::TearDown();
    }

    // The first element of a parsed text.
    const Xml::Node* ParseNode(const std::string& xml)
    {
        _buffers.emplace_back(xml.begin(), xml.end());
        _buffers.back().push_back('\0');
        _documents.emplace_back(new rapidxml::xml_document<char>);
        _documents.back()->parse<0>(_buffers.back().data());
        return _documents.back()->first_node();
    }

    std::unique_ptr<TestBeauty> MakeBeauty(const std::string& xml, const std::string& type = "beauty")
    {
        const Xml::Node* node = ParseNode(xml);
        return std::unique_ptr<TestBeauty>(new TestBeauty(node, type, node->name(), ""));
    }

    std::unique_ptr<GameInfo> info;

  private:
    std::list<std::vector<char>> _buffers;
    std::list<std::unique_ptr<rapidxml::xml_document<char>>> _documents;
};
} // namespace TankTest
