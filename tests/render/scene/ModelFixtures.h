/*
 * Supplies one small two-bone fish in two forms, as XML text and as a binary string, for tests
 * that load, animate and draw it. The binary form is put together by a writer whose calls append
 * to one string and return the writer, so a chain of calls reads in the order of the fields. The
 * two forms describe the same model and have to be changed together.
 */
#pragma once

#include "Core/math/Matrix4.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace SceneTest
{

// Writes the binary model format field by field, little-endian.
class BinaryWriter
{
  public:
    // Shifting an unsigned value gives the same bytes on any host: 1 becomes 01 00 00 00 and -1
    // becomes four times FF.
    BinaryWriter& Int(int32_t value)
    {
        const uint32_t u = uint32_t(value);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(char((u >> (8 * i)) & 0xFF));
        return *this;
    }
    // The bit pattern is copied, not converted, and then written as an integer: 1.0f is 0x3F800000
    // and becomes 00 00 80 3F.
    BinaryWriter& Float(float value)
    {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return Int(bits);
    }
    // A four-byte length comes first and no terminator follows, so "fish" takes eight bytes.
    BinaryWriter& String(const std::string& text)
    {
        Int(int32_t(text.size()));
        bytes += text;
        return *this;
    }
    BinaryWriter& Matrix(const math::Matrix4& m)
    {
        for (float f : m.m)
            Float(f);
        return *this;
    }
    // No count is written. Where the format wants one, the caller writes it with Int first.
    BinaryWriter& Floats(std::initializer_list<float> values)
    {
        for (float f : values)
            Float(f);
        return *this;
    }

    // Holds zero bytes in many places, so it must be used with its size and never as a C string.
    std::string bytes;
};

// A small fish of two bones: "spine" at the origin and its child "tail" at (1, 0, 0). The mesh
// node "skin" holds a strip of six vertices along x = 0, 1, 2 (y = 0 and 1), four triangles;
// vertices at x = 0 follow the spine, x = 2 the tail, x = 1 both by half. The animation "swim"
// (20 ticks at 10 per second) turns the tail a quarter about z at tick 10.
inline const char* TwoBoneModelXml()
{
    // Some details are there to be tested: the rotation keys stand out of time order, the channel
    // "gill" names no node, and the tail bone's matrix (-1 in x) is the inverse of the tail node's
    // (+1). Tests also edit this text by searching for name="fish", the opening bones tag and the
    // indented closing one, so their spelling and spacing must stay.
    return R"(<?xml version="1.0"?>
<model name="fish">
  <materials>
    <material id="scales">
      <diffuse r="0.8" g="0.5" b="0.2" a="1"/>
      <specular r="0.1" g="0.1" b="0.1" power="8"/>
      <emissive r="0" g="0" b="0.1"/>
      <texture name="fish_skin"/>
    </material>
  </materials>
  <meshes>
    <mesh id="body" material="scales">
      <vertices count="6">
        <vertex x="0" y="0" z="0" nx="0" ny="0" nz="-1" tu="0" tv="1"/>
        <vertex x="0" y="1" z="0" nx="0" ny="0" nz="-1" tu="0" tv="0"/>
        <vertex x="1" y="0" z="0" nx="0" ny="0" nz="-1" tu="0.5" tv="1"/>
        <vertex x="1" y="1" z="0" nx="0" ny="0" nz="-1" tu="0.5" tv="0"/>
        <vertex x="2" y="0" z="0" nx="0" ny="0" nz="-1" tu="1" tv="1"/>
        <vertex x="2" y="1" z="0" nx="0" ny="0" nz="-1" tu="1" tv="0"/>
      </vertices>
      <faces count="4">
        <face a="0" b="1" c="2"/>
        <face a="2" b="1" c="3"/>
        <face a="2" b="3" c="4"/>
        <face a="4" b="3" c="5"/>
      </faces>
      <bones count="2">
        <bone node="spine">
          <weight vertex="0" weight="1"/>
          <weight vertex="1" weight="1"/>
          <weight vertex="2" weight="0.5"/>
          <weight vertex="3" weight="0.5"/>
        </bone>
        <bone node="tail">
          <matrix _11="1" _22="1" _33="1" _44="1" _41="-1"/>
          <weight vertex="2" weight="0.5"/>
          <weight vertex="3" weight="0.5"/>
          <weight vertex="4" weight="1"/>
          <weight vertex="5" weight="1"/>
        </bone>
      </bones>
    </mesh>
  </meshes>
  <node name="spine">
    <node name="tail">
      <matrix _11="1" _22="1" _33="1" _44="1" _41="1"/>
    </node>
  </node>
  <node name="skin">
    <mesh ref="body"/>
  </node>
  <animations>
    <animation name="swim" duration="20" ticksPerSec="10">
      <channel node="tail">
        <positions><position time="0" x="1" y="0" z="0"/></positions>
        <rotations>
          <rotation time="10" x="0" y="0" z="0.70710677" w="0.70710677"/>
          <rotation time="0" x="0" y="0" z="0" w="1"/>
        </rotations>
        <scalings><scaling time="0" x="1" y="1" z="1"/></scalings>
      </channel>
      <channel node="gill">
        <positions><position time="0" x="5" y="5" z="5"/></positions>
      </channel>
    </animation>
  </animations>
</model>
)";
}

// Translation is applied to a fresh matrix, so the rest stays identity.
inline math::Matrix4 TranslationX(float x)
{
    math::Matrix4 m;
    m.Translation(x, 0, 0);
    return m;
}

// The same model in the binary form; the mesh is read in place under the node "skin".
inline std::string TwoBoneModelBinary()
{
    BinaryWriter w;
    w.Int(1).String("fish");
    w.Int(1).String("scales").String("fish_skin").Floats({0.8f, 0.5f, 0.2f, 1.0f}).Floats({0.1f, 0.1f, 0.1f});
    w.Float(8.0f).Floats({0.0f, 0.0f, 0.1f});
    w.Int(0);
    // Two root nodes follow, "spine" and "skin"; "tail" is counted by its parent.
    w.Int(2);
    // spine -> tail
    w.String("spine").Matrix(math::Matrix4()).Int(0).Int(1);
    w.String("tail").Matrix(TranslationX(1)).Int(0).Int(0);
    // skin, its mesh in place
    w.String("skin").Matrix(math::Matrix4()).Int(1).String("");
    // Counts of vertices, faces and bones. Faces are counted as triangles, so 4 here means the 12
    // indices below.
    w.String("body").String("scales").Int(6).Int(4).Int(2);
    const float vertices[6][8] = {{0, 0, 0, 0, 0, -1, 0, 1},    {0, 1, 0, 0, 0, -1, 0, 0}, {1, 0, 0, 0, 0, -1, 0.5f, 1},
                                  {1, 1, 0, 0, 0, -1, 0.5f, 0}, {2, 0, 0, 0, 0, -1, 1, 1}, {2, 1, 0, 0, 0, -1, 1, 0}};
    for (const auto& v : vertices)
        for (float f : v)
            w.Float(f);
    for (int i : {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5})
        w.Int(i);
    // A bone is a node name, a matrix and a weight count, followed by pairs of vertex index and
    // weight. Vertices 2 and 3 appear under both bones with 0.5 each, so the weights of each
    // vertex add up to 1.
    w.String("spine").Matrix(math::Matrix4()).Int(4);
    w.Int(0).Float(1).Int(1).Float(1).Int(2).Float(0.5f).Int(3).Float(0.5f);
    // The matrix takes a vertex into the tail's own space: x = 2 becomes 1, and the node's +1
    // brings it back to 2. At rest the skin therefore keeps its shape.
    w.String("tail").Matrix(TranslationX(-1)).Int(4);
    w.Int(2).Float(0.5f).Int(3).Float(0.5f).Int(4).Float(1).Int(5).Float(1);
    // The child count of "skin", which closes that node.
    w.Int(0);
    // animations
    w.Int(1).String("swim").Float(20).Float(10).Int(2);
    w.String("tail");
    // Each key list is a count followed by keys, and a key starts with its time in ticks.
    w.Int(1).Floats({0, 1, 0, 0});
    // The key at tick 10 is written before the one at tick 0, so a reader has to sort them. Its
    // quaternion has z = w = 0.7071, a quarter turn about z.
    w.Int(2).Floats({10, 0, 0, 0.70710677f, 0.70710677f}).Floats({0, 0, 0, 0, 1});
    w.Int(1).Floats({0, 1, 1, 1});
    w.Int(0);
    // No node has this name, so a reader must cope with a channel that has no target.
    w.String("gill");
    w.Int(1).Floats({0, 5, 5, 5});
    w.Int(0).Int(0).Int(0);
    return w.bytes;
}

} // namespace SceneTest
