// Drawing: the draw calls, the batch that gathers meshes drawn in the same states into one GL draw,
// and the depth surface's record of where draws wrote.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/Device9State.h"

namespace Platform
{

namespace
{
// The most a buffer is given in one GL call. Mesa's GL thread copies a call's data into its queue
// only up to about 8 KB and waits for all work before it to finish for a larger one.
const size_t BUFFER_PIECE_BYTES = 4096;
}

// Makes the buffer on first use, while its name is still 0, and leaves it bound to the target,
// which callers rely on when they set up arrays next. Up to 4096 bytes go in one call. A larger
// load first gets its store and is then written in pieces: 10000 bytes go as 4096, 4096 and 1808.
void Device9::FillBuffer(uint32_t target, uint32_t& name, const void* data, size_t bytes, uint32_t usage)
{
    if (!name)
        glGenBuffers(1, &name);
    glBindBuffer(target, name);
    if (bytes <= BUFFER_PIECE_BYTES)
    {
        glBufferData(target, GLsizeiptr(bytes), data, usage);
        return;
    }
    // A null pointer sizes a new store without copying anything. It has to come before the pieces,
    // since glBufferSubData can't enlarge a store.
    glBufferData(target, GLsizeiptr(bytes), nullptr, usage);
    FillBufferPart(target, 0, data, bytes);
}

// Writes into whatever buffer is bound to the target, whose store must already reach offset +
// bytes. With zero bytes no call is made, so FlushBatch may pass the data pointer of an empty
// list.
void Device9::FillBufferPart(uint32_t target, size_t offset, const void* data, size_t bytes)
{
    const uint8_t* from = static_cast<const uint8_t*>(data);
    for (size_t done = 0; done < bytes; done += BUFFER_PIECE_BYTES)
        glBufferSubData(target, GLintptr(offset + done), GLsizeiptr(std::min(BUFFER_PIECE_BYTES, bytes - done)),
                        from + done);
}

// Gives the number of bones the vertices refer to, as the highest blend index plus one: a highest
// index of 17 gives 18, and no vertices give 0. The answer is -1 when the format has no blend
// indices or the stride is too short to hold it.
int Device9::BonesOfDraw(VertexBuffer9* buffer, uint32_t offset, uint32_t count, uint32_t stride)
{
    const uint32_t fvf = _s->fvf;
    const FvfLayout layout = LayoutOf(fvf);
    if (layout.blendIndices < 0 || stride < layout.size)
        return -1;
    VertexBones9& bones = buffer->_bones;
    // The buffer remembers one scan, with the range, format and revision it was made for. A write
    // that changes the revision, or a draw of another range, scans again and replaces it.
    if (bones.revision != buffer->_revision || bones.offset != offset || bones.stride != stride ||
        bones.fvf != fvf || bones.count != count)
    {
        int highest = -1;
        // The scan reads the buffer's copy in memory, not GL's. All four index bytes count
        // whatever their weights, so an index of no weight still raises the result. The caller
        // must keep offset + count * stride inside the buffer.
        const uint8_t* v = buffer->_memory.data() + offset + layout.blendIndices;
        for (uint32_t i = 0; i < count; ++i, v += stride)
            highest = std::max({highest, int(v[0]), int(v[1]), int(v[2]), int(v[3])});
        bones.revision = buffer->_revision;
        bones.offset = offset;
        bones.stride = stride;
        bones.fvf = fvf;
        bones.count = count;
        bones.highest = highest;
    }
    return bones.highest + 1;
}

// Tells whether the palette program may draw in place of fixed function under the states set now.
// The first call that gets past the state checks also builds the program.
bool Device9::CanDrawByPalette()
{
    State& s = *_s;
    // Unlit, unclipped, no coordinates generated, at most two texture stages.
    if (s.renderStates[D3DRS_LIGHTING] || s.renderStates[D3DRS_CLIPPLANEENABLE] ||
        s.stages[2][D3DTSS_COLOROP] != D3DTOP_DISABLE)
        return false;
    // The high half of this state selects generated coordinates, the low half a set of the vertex.
    // A value of 1 passes, while 0x20000 (the camera-space position) refuses, even in a stage that
    // is switched off.
    for (int st = 0; st < MAX_STAGES; ++st)
        if (s.stages[st][D3DTSS_TEXCOORDINDEX] & 0xFFFF0000u)
            return false;
    // A projection that divides: GL then forms the product of its matrices the one way
    // MultiplyGL does (another for two affine ones). GL's projection keeps the last column of D3D's.
    const D3DMATRIX9& p = s.transforms[D3DTS_PROJECTION];
    // These four elements make w. (0, 0, 0, 1) leaves w at 1, as an orthographic projection does,
    // and is refused; a usual perspective one has (0, 0, 1, 0) here and passes.
    if (p.m[3] == 0.0f && p.m[7] == 0.0f && p.m[11] == 0.0f && p.m[15] == 1.0f)
        return false;
    if (!s.paletteProgram)
    {
        // Zero means not tried yet and ~0u means failed. Marking the failure first means that
        // whichever step below goes wrong, later calls don't compile again for each mesh.
        s.paletteProgram = ~0u;
        if (GLuint shader = CompileGL(PALETTE_VS, ShaderStage9::Vertex, nullptr))
        {
            GLuint program = glCreateProgram();
            glAttachShader(program, shader);
            // An attribute's location takes effect at the link, so it is bound before
            // glLinkProgram.
            glBindAttribLocation(program, PALETTE_MESH_ATTRIBUTE, "brine_Mesh");
            glLinkProgram(program);
            // GL keeps an attached shader until its program goes, so the program isn't harmed by
            // deleting the shader here.
            glDeleteShader(shader);
            GLint ok = 0;
            glGetProgramiv(program, GL_LINK_STATUS, &ok);
            // A failed link and a palette uniform that can't be found both end as -1, and both
            // count as failure.
            s.paletteLocation = ok ? glGetUniformLocation(program, "brine_Palette") : -1;
            if (s.paletteLocation >= 0)
                s.paletteProgram = program;
            else
                glDeleteProgram(program);
        }
    }
    return s.paletteProgram != ~0u;
}

// AppendToBatch asks this when a mesh's texture factor differs from that of the batch's first
// mesh. FlushBatch then supplies the factors as a colour array, in place of the constant white
// SetupArrays gives vertices without a colour.
bool Device9::CanVaryFactor() const
{
    // Unlit vertices without a colour of their own are white: the stages may read the factor from
    // that colour in its place, when the first stage combines at all (off, GL's fragments would
    // take the colour as it stands).
    const State& s = *_s;
    return !_vertexShader && !_pixelShader && !s.renderStates[D3DRS_LIGHTING] && LayoutOf(s.fvf).diffuse < 0 &&
           s.stages[0][D3DTSS_COLOROP] != D3DTOP_DISABLE;
}

// Queues one mesh and returns true, with nothing drawn until FlushBatch. False means the caller
// must flush and draw the mesh itself; the refusals all come before anything in the open batch is
// touched. The offset is the byte where the vertex of index 0 lies.
bool Device9::AppendToBatch(VertexBuffer9* vertices, uint32_t offset, IndexBuffer9* indices, uint32_t startIndex,
                            uint32_t indexCount, PrimitiveType9 type)
{
    State& s = *_s;
    const uint32_t fvf = s.fvf, stride = s.streamStride;
    // Triangle lists can be joined by writing their indices one after another, because no triangle
    // shares its place in the list with the next. Strips would gain triangles at each join.
    if (!s.isBatching || type != D3DPT_TRIANGLELIST || s.renderStates[D3DRS_VERTEXBLEND] != D3DVBF_DISABLE ||
        stride < LayoutOf(fvf).size || !indexCount)
        return false;
    // Fixed-function triangles of plain positions, or a skinning program's: any other program may
    // read a constant per mesh that the batch would not keep.
    const ShaderConstant9* bones = nullptr;
    int boneCount = 0;
    if (_vertexShader || _pixelShader)
    {
        if (!_vertexShader)
            return false;
        // The palette counts three registers of four floats for each bone, so a constant of
        // another shape is refused. The range check keeps the copies to and from the constants
        // inside their table.
        bones = _vertexShader->_bones;
        if (!bones || bones->columns != 4 || bones->registerIndex + bones->registerCount > MAX_CONSTANTS)
            return false;
        // The count takes in every whole vertex from the offset to the buffer's end, not just
        // those this mesh's indices reach. Meshes drawn from one offset therefore share the
        // remembered scan, at the price of a bone count that may be higher than the mesh needs.
        boneCount = BonesOfDraw(vertices, offset, uint32_t((vertices->GetLength() - offset) / stride), stride);
        if (boneCount < 0 || boneCount * 3 > bones->registerCount)
            return false;
    }
    else if ((fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ)
        return false;
    D3DMATRIX9 world;
    GetTransform(D3DTS_WORLD, &world);
    // Only meshes under the very same world matrix go together: GL then computes every vertex as
    // it would have drawn it alone, to the last bit (depth ties between a model's parts included).
    // Unlit fixed-function meshes under other world matrices go together through the palette
    // program, which computes what fixed function does. A skinning program's meshes need room for
    // their bones in the palette.
    const bool isOtherWorld = s.batch.isOpen && std::memcmp(s.batch.world.m, world.m, sizeof world.m) != 0;
    // Meshes of unlit vertices without colours go together whatever their texture factors.
    const uint32_t factor = s.renderStates[D3DRS_TEXTUREFACTOR];
    // Factors are compared with the first mesh's. Once one differs, hasOtherFactors stays set for
    // the batch, and each part keeps its own factor.
    const bool isOtherFactor = s.batch.isOpen && s.batch.parts.front().factor != factor;
    // Draws what is queued when this mesh can't join it. Once a batch has several world matrices
    // it is drawn by the palette program as a whole, so even a mesh under the first matrix must
    // pass those checks. Bones must fit together: with 180 registers there is room for 60, so 50
    // queued and 12 more make 62 and flush.
    if (s.batch.isOpen &&
        (s.batch.fvf != fvf || s.batch.stride != stride || s.batch.program != _vertexShader ||
         (isOtherFactor && !CanVaryFactor()) ||
         ((isOtherWorld || s.batch.hasOtherWorlds) &&
          (bones || s.batch.worlds.size() >= size_t(PALETTE_MESHES) || !CanDrawByPalette())) ||
         (bones && int(s.batch.paletteBones) + boneCount > bones->registerCount / 3)))
        FlushBatch();
    // Reached for the first mesh and again for one that has just caused a flush. What is recorded
    // here is what later meshes are compared with and what FlushBatch draws under.
    if (!s.batch.isOpen)
    {
        s.batch.isOpen = true;
        s.batch.fvf = fvf;
        s.batch.stride = stride;
        s.batch.world = world;
        s.batch.parts.clear();
        s.batch.program = _vertexShader;
        s.batch.bones = bones;
        s.batch.palette.clear();
        s.batch.paletteBones = 0;
        s.batch.worlds.clear();
        s.batch.hasOtherWorlds = false;
        s.batch.hasOtherFactors = false;
    }
    else if (isOtherFactor)
        s.batch.hasOtherFactors = true;
    // Fixed-function meshes each store their world matrix, so that worlds runs in step with parts.
    // Comparing with the neighbour is enough, since a list without two differing neighbours holds
    // one matrix throughout.
    if (!bones)
    {
        if (!s.batch.worlds.empty() && std::memcmp(s.batch.worlds.back().m, world.m, sizeof world.m) != 0)
            s.batch.hasOtherWorlds = true;
        s.batch.worlds.push_back(world);
    }
    // The buffers are read at the flush: locking or dropping one flushes first.
    State::Batch::Part part{vertices, indices, offset, startIndex, indexCount};
    // The factor is stored now because the render state may have changed by the time of the flush.
    part.factor = factor;
    if (bones)
    {
        // The rows this mesh is drawn with: the caller sets the next mesh's bones over them.
        part.boneBase = s.batch.paletteBones;
        // A bone takes 12 floats, three rows of four. A mesh of 20 bones queued after one of 30
        // gets base 30 and adds 240 floats to the palette.
        part.boneCount = uint32_t(boneCount);
        const float* rows = s.vsConstants[bones->registerIndex];
        s.batch.palette.insert(s.batch.palette.end(), rows, rows + size_t(boneCount) * 12);
        s.batch.paletteBones += uint32_t(boneCount);
    }
    s.batch.parts.push_back(part);
    return true;
}

// Draws the queued meshes in one GL draw and closes the batch. The world matrix, texture factor
// and bone rows that the meshes were queued with are put in place for the draw, and the current
// ones are put back at the end. Other states are used as they stand at the flush. Does nothing
// without an open batch or on a thread other than the owner's.
void Device9::FlushBatch()
{
    State& s = *_s;
    if (!IsOwnerThread() || !s.batch.isOpen)
        return;
    // Closed before any work, so that a call coming back here during the draw returns at once
    // instead of drawing the batch twice.
    s.batch.isOpen = false;
    // The world matrix may have moved on since (a new one is what ended the batch).
    D3DMATRIX9 world;
    GetTransform(D3DTS_WORLD, &world);
    const bool isOtherWorld = std::memcmp(world.m, s.batch.world.m, sizeof world.m) != 0;
    if (isOtherWorld)
    {
        // Marking the transforms dirty makes PrepareDraw hand the batch's matrix to GL. The
        // remembered view-projection product stays valid, since it doesn't include the world
        // matrix.
        s.transforms[D3DTS_WORLD] = s.batch.world;
        s.transformsDirty = true;
    }
    // So may the texture factor; meshes of factors of their own carry them in their vertices.
    const uint32_t factor = s.renderStates[D3DRS_TEXTUREFACTOR];
    // Two cases need the stages set anew: the factor has changed since the batch began, or the
    // meshes differ among themselves. In the second the stages read it from the vertices.
    const bool isOtherFactor = factor != s.batch.parts.front().factor || s.batch.hasOtherFactors;
    if (isOtherFactor)
    {
        s.renderStates[D3DRS_TEXTUREFACTOR] = s.batch.parts.front().factor;
        s.isFactorPerVertex = s.batch.hasOtherFactors;
        s.stagesDirty = true;
    }
    // A skinning program's meshes draw with the palette of their rows in place of the bones set now.
    const ShaderConstant9* bones = s.batch.bones;
    float* boneRows = bones ? s.vsConstants[bones->registerIndex] : nullptr;
    if (bones)
    {
        // As many floats are saved as the palette will overwrite. The size still fits at the end,
        // because the palette is rebuilt further down only for batches without bones.
        s.batch.savedRows.assign(boneRows, boneRows + s.batch.palette.size());
        std::copy(s.batch.palette.begin(), s.batch.palette.end(), boneRows);
        // These two are meant for PrepareDraw: they give it the bone constant and how many of its
        // registers this draw uses, 50 bones being 150. The constant is cleared right after it.
        s.drawnBones = bones;
        s.drawnBoneRegisters = s.batch.paletteBones * 3;
    }
    // Comes after the batch's matrix, factor and bones are in place, since this is where they
    // reach GL.
    PrepareDraw(s.batch.fvf);
    s.drawnBones = nullptr;
    size_t batchIndices = 0;
    for (const State::Batch::Part& part : s.batch.parts)
        batchIndices += part.indexCount;
    if (s.batch.parts.size() == 1)
    {
        // One mesh: straight from its buffers, as it would have been drawn alone.
        const State::Batch::Part& part = s.batch.parts.front();
        // An index's size gives both the GL type and the byte position of the first one: start
        // index 300 of 16-bit indices lies at byte 600.
        const uint32_t indexSize = part.indices->GetFormat() == D3DFMT_INDEX32 ? 4 : 2;
        glBindBuffer(GL_ARRAY_BUFFER, part.vertices->_name);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.indices->_name);
        // With a buffer bound, GL takes the base pointer as a byte offset into it, so the number
        // is passed dressed as a pointer.
        SetupArrays(s.batch.fvf, reinterpret_cast<const uint8_t*>(uintptr_t(part.offset)), s.batch.stride,
                    part.vertices->_name);
        const auto draw = [&]
        {
            glDrawElements(GL_TRIANGLES, GLsizei(part.indexCount),
                           indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(uintptr_t(part.startIndex * indexSize)));
        };
        // The observer receives the draw as a callable with the indices it uses, before the real
        // draw is made below.
        if (s.observer)
        {
            s.observer->DrawPrepared(part.indexCount, true, draw,
                           part.indices->_memory.data() + size_t(part.startIndex) * indexSize, indexSize);
            s.observer->DrawStarting();
        }
        draw();
    }
    else
    {
        // The meshes' vertices one after another, their indices (and bone indices) moved along.
        s.batch.vertices.clear();
        s.batch.partFirstVertex.clear();
        // Stays -1 for fixed-function batches, which switches off the moving of bone indices
        // below.
        const int blendIndices = bones ? LayoutOf(s.batch.fvf).blendIndices : -1;
        // The index list keeps its longest size: every index is written before it is read.
        if (s.batch.indices.size() < batchIndices)
            s.batch.indices.resize(batchIndices);
        uint32_t vertexCount = 0;
        size_t first = 0;
        for (const State::Batch::Part& part : s.batch.parts)
        {
            const uint8_t* indexBytes = part.indices->_memory.data();
            // A mesh brings the vertices from its offset up to its highest index, including those
            // it skips. With highest indices 23 and 11, the first brings 24 vertices, the second's
            // indices are raised by 24, and the batch holds 36.
            const uint32_t highest = part.indices->HighestIndex(part.startIndex, part.indexCount);
            // The list was sized for the whole batch above, so it doesn't move while the meshes
            // write into it one behind another.
            uint32_t* out = s.batch.indices.data() + first;
            first += part.indexCount;
            if (part.indices->GetFormat() == D3DFMT_INDEX32)
                OffsetIndices(out, reinterpret_cast<const uint32_t*>(indexBytes) + part.startIndex, part.indexCount,
                              vertexCount);
            else
                OffsetIndices(out, reinterpret_cast<const uint16_t*>(indexBytes) + part.startIndex, part.indexCount,
                              vertexCount);
            // Where this mesh's vertices begin. The factor and mesh lists below are built from
            // these starts.
            s.batch.partFirstVertex.push_back(vertexCount);
            const size_t from = s.batch.vertices.size();
            const uint8_t* source = part.vertices->_memory.data() + part.offset;
            // The vertices are copied from the buffer's memory as it is now, which is why a buffer
            // must not change while its meshes are queued.
            s.batch.vertices.insert(s.batch.vertices.end(), source, source + size_t(highest + 1) * s.batch.stride);
            // The first mesh has base 0 and needs no change. For a mesh with base 30, bone index 3
            // becomes 33, where AppendToBatch put that bone's rows.
            if (blendIndices >= 0 && part.boneBase)
            {
                // Every index stays below the palette's bones, which the registers bound to 255.
                uint8_t* v = s.batch.vertices.data() + from + blendIndices;
                for (uint32_t i = 0; i <= highest; ++i, v += s.batch.stride)
                    for (int k = 0; k < 4; ++k)
                        v[k] = uint8_t(v[k] + part.boneBase);
            }
            vertexCount += highest + 1;
        }
        if (s.batch.hasOtherFactors)
        {
            // Each vertex's colour is its mesh's factor, as the stages read it (ApplyStages).
            s.batch.factorOfVertex.resize(size_t(vertexCount) * 4);
            for (size_t k = 0; k < s.batch.parts.size(); ++k)
            {
                // A mesh's vertices end where the next one's begin, and the last mesh's at the
                // total.
                const uint32_t next = k + 1 < s.batch.parts.size() ? s.batch.partFirstVertex[k + 1] : vertexCount;
                float color[4];
                ColorOf(s.batch.parts[k].factor, color);
                for (uint32_t v = s.batch.partFirstVertex[k]; v < next; ++v)
                    std::copy(color, color + 4, s.batch.factorOfVertex.begin() + ptrdiff_t(v) * 4);
            }
        }
        else
            s.batch.factorOfVertex.clear();
        // One matrix per mesh is needed, and none of this applies to a skinning batch. Without
        // other worlds the batch draws by fixed function under the matrix set above.
        const bool byPalette = !bones && s.batch.hasOtherWorlds && s.batch.worlds.size() == s.batch.parts.size();
        s.batch.meshOfVertex.clear();
        if (byPalette)
        {
            // Each mesh's model-view-projection matrix and model-view depth row, and each vertex's
            // mesh; the rest of the transform (texture matrices, fog) is GL's own state.
            D3DMATRIX9 view;
            GetTransform(D3DTS_VIEW, &view);
            const D3DMATRIX9 projection = GLProjection();
            s.batch.palette.clear();
            for (size_t k = 0; k < s.batch.parts.size(); ++k)
            {
                // Vectors are rows here, so the world matrix stands on the left and the view
                // matrix on the right.
                const D3DMATRIX9 modelView = Multiply(s.batch.worlds[k], view);
                float mvp[16];
                MultiplyGL(mvp, projection.m, modelView.m);
                s.batch.palette.insert(s.batch.palette.end(), mvp, mvp + 16);
                // The third column: its product with a position is the depth in view space. With
                // the 16 floats before it, a mesh takes 20 floats, or five vec4, so three meshes
                // upload 15.
                const float depthRow[4] = {modelView.m[2], modelView.m[6], modelView.m[10], modelView.m[14]};
                s.batch.palette.insert(s.batch.palette.end(), depthRow, depthRow + 4);
            }
            for (size_t k = 0; k < s.batch.parts.size(); ++k)
            {
                const uint32_t next = k + 1 < s.batch.parts.size() ? s.batch.partFirstVertex[k + 1] : vertexCount;
                // The mesh's number is stored as a float for each of its vertices, matching the
                // one-float attribute set up below.
                s.batch.meshOfVertex.insert(s.batch.meshOfVertex.end(), next - s.batch.partFirstVertex[k], float(k));
            }
        }
        // The buffers of this gathered draw of the frame: filled again only where what they hold
        // differs from what the draw gathered now (the factors and meshes stand after the vertices).
        if (s.batchBuffers.size() <= s.batchesThisFrame)
            s.batchBuffers.resize(s.batchesThisFrame + 1);
        // The buffers go by the batch's place in the frame, so when a frame repeats the last one's
        // batches in the same order, each finds its own data still there and uploads nothing. The
        // list is enlarged before this reference is taken, since growing it would leave the
        // reference dangling.
        State::BatchBuffers& kept = s.batchBuffers[s.batchesThisFrame++];
        if (!kept.vertexName)
        {
            glGenBuffers(1, &kept.vertexName);
            glGenBuffers(1, &kept.indexName);
        }
        glBindBuffer(GL_ARRAY_BUFFER, kept.vertexName);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, kept.indexName);
        // Compares sizes first and then bytes. The test for a zero count keeps memcmp from being
        // handed the null pointers that empty lists may have.
        const auto same = [](const auto& held, const auto* data, size_t count)
        { return held.size() == count && (!count || std::memcmp(held.data(), data, count * sizeof *data) == 0); };
        if (!same(kept.vertices, s.batch.vertices.data(), s.batch.vertices.size()) ||
            !same(kept.factors, s.batch.factorOfVertex.data(), s.batch.factorOfVertex.size()) ||
            !same(kept.meshes, s.batch.meshOfVertex.data(), s.batch.meshOfVertex.size()))
        {
            // The three lists share one buffer, so a change in one refills them all: a new length
            // would move what follows it. With 100 vertices of 24 bytes, the factors start at byte
            // 2400, take 1600, and the mesh numbers start at 4000.
            kept.vertices = s.batch.vertices;
            kept.factors = s.batch.factorOfVertex;
            kept.meshes = s.batch.meshOfVertex;
            const size_t factorBytes = kept.factors.size() * sizeof(float);
            const size_t meshBytes = kept.meshes.size() * sizeof(float);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kept.vertices.size() + factorBytes + meshBytes), nullptr,
                         GL_STREAM_DRAW);
            // The whole store was sized just above, so each list can be written to its own part of
            // it. An empty list writes nothing.
            FillBufferPart(GL_ARRAY_BUFFER, 0, kept.vertices.data(), kept.vertices.size());
            FillBufferPart(GL_ARRAY_BUFFER, kept.vertices.size(), kept.factors.data(), factorBytes);
            FillBufferPart(GL_ARRAY_BUFFER, kept.vertices.size() + factorBytes, kept.meshes.data(), meshBytes);
        }
        // The indices have a buffer of their own and are compared separately. The count is that of
        // this batch, because the list may still hold a longer one's tail.
        if (!same(kept.indices, s.batch.indices.data(), batchIndices))
        {
            kept.indices.assign(s.batch.indices.begin(), s.batch.indices.begin() + ptrdiff_t(batchIndices));
            FillBuffer(GL_ELEMENT_ARRAY_BUFFER, kept.indexName, kept.indices.data(), batchIndices * sizeof(uint32_t),
                       GL_STREAM_DRAW);
        }
        // The vertices stand at the start of the buffer, hence the null base.
        SetupArrays(s.batch.fvf, nullptr, s.batch.stride, kept.vertexName);
        if (s.batch.hasOtherFactors)
        {
            // Replaces the constant white that SetupArrays has just set. Its record is then made
            // invalid, or a later draw with the same key would keep this colour array on.
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, 0, reinterpret_cast<const void*>(uintptr_t(kept.vertices.size())));
            s.arrays.isValid = false;
        }
        if (byPalette)
        {
            // The program must be in use first, because glUniform4fv writes to the current one.
            // All this follows PrepareDraw, which chooses a program of its own and would undo it.
            glUseProgram(s.paletteProgram);
            glUniform4fv(s.paletteLocation, GLsizei(s.batch.palette.size() / 4), s.batch.palette.data());
            glEnableVertexAttribArray(PALETTE_MESH_ATTRIBUTE);
            glVertexAttribPointer(
                PALETTE_MESH_ATTRIBUTE, 1, GL_FLOAT, GL_FALSE, 0,
                reinterpret_cast<const void*>(uintptr_t(kept.vertices.size() + kept.factors.size() * sizeof(float))));
        }
        const auto draw = [&] { glDrawElements(GL_TRIANGLES, GLsizei(batchIndices), GL_UNSIGNED_INT, nullptr); };
        if (s.observer)
        {
            s.observer->DrawPrepared(uint32_t(batchIndices), true, draw, s.batch.indices.data(), 4);
            s.observer->DrawStarting();
        }
        draw();
        if (byPalette)
        {
            // The next draw's own program (none for fixed function) replaces it there.
            glDisableVertexAttribArray(PALETTE_MESH_ATTRIBUTE);
            // Records what GL really has in use, and makes the next SetupArrays start afresh.
            s.currentProgram = s.paletteProgram;
            s.arrays.isValid = false;
        }
    }
    // Reported after the draw for single meshes and gathered ones alike, with the number of
    // indices drawn.
    if (_s->observer)
        _s->observer->DrawDone(GL_TRIANGLES, uint32_t(batchIndices));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CountDraw();
    s.batch.parts.clear();
    // Puts back the bones set for the next mesh. This has to wait until the draw has used the
    // batch's rows.
    if (bones)
        std::copy(s.batch.savedRows.begin(), s.batch.savedRows.end(), boneRows);
    if (isOtherFactor)
    {
        // The stages are marked dirty once more, because GL still holds the batch's factor.
        s.renderStates[D3DRS_TEXTUREFACTOR] = factor;
        s.isFactorPerVertex = false;
        s.stagesDirty = true;
    }
    if (isOtherWorld)
    {
        // As with the factor, GL still has the batch's matrix, so the next PrepareDraw must give
        // it the current one.
        s.transforms[D3DTS_WORLD] = world;
        s.transformsDirty = true;
    }
}

// Clears the depth to 1 within the rectangle, cut to the target. Queued meshes are drawn first, as
// they came before the clear and their depth must not land on top of it. A rectangle wholly
// outside the target clears nothing.
void Device9::ClearDepthRect(const RECT9& rect)
{
    FlushBatch();
    BindFramebuffer();
    const Surface9* target = _s->renderTarget ? _s->renderTarget : _s->backBuffer;
    const RECT9 r = Intersect(rect, RECT9{0, 0, int(target->_width), int(target->_height)});
    if (IsEmpty(r))
        return;
    const bool isWhole = r.left == 0 && r.top == 0 && r.right == int(target->_width) && r.bottom == int(target->_height);
    // A null rectangle takes the scissor away, which is enough when the whole target is cleared.
    ScissorTo(isWhole ? nullptr : &r);
    glClearDepth(1.0);
    // glClear obeys the depth mask, so a state with depth writes off would turn the clear into
    // nothing. The mask of the current render state is applied again below.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // GL counts a window's rows from the bottom, so the rectangle is turned over there: with a
    // back buffer 720 high, rows 100 to 300 are reported from 420.
    if (_s->observer)
        _s->observer->Cleared(D3DCLEAR_ZBUFFER, r.left, _s->drawsToWindow ? int(_backHeight) - r.bottom : r.top,
                              r.right - r.left, r.bottom - r.top,
                              uint64_t(r.right - r.left) * uint64_t(r.bottom - r.top));
    ScissorTo(nullptr);
    ApplyRenderState(D3DRS_ZWRITEENABLE);
    ++_s->depthClearCount;
}

// Carries out the depth clears that have been put off, as far as the area meets them. An empty
// area stands for the whole surface. A clear lying entirely inside the rectangle to keep stays
// pending.
void Device9::ResolvePendingClears(const RECT9& area, const RECT9& keep)
{
    Surface9* depth = _s->depthSurface;
    if (!depth)
        return;
    std::vector<RECT9>& pending = depth->_pendingClears;
    if (pending.empty())
        return;
    // Clearing leaves the rest apart from the area; keeping some inside the area does not.
    const bool isWhole = IsEmpty(area);
    const bool isApart = !isWhole && IsEmpty(keep);
    // An earlier call found that no pending clear meets this larger area, so the list needn't be
    // walked for each draw inside it.
    if (isApart && Contains(depth->_apartFromPending, area))
        return;
    for (size_t i = 0; i < pending.size();)
    {
        const bool meets = isWhole || !IsEmpty(Intersect(pending[i], area));
        if (!meets || (!IsEmpty(keep) && Contains(keep, pending[i])))
        {
            ++i;
            continue;
        }
        // The rectangle is copied, as the erase moves another over it. It leaves the list before
        // the clear is made, and the index stays put because the next entry has slid into its
        // place.
        const RECT9 rect = pending[i];
        pending.erase(pending.begin() + long(i));
        ClearDepthRect(rect);
    }
    // Every pending clear that met the area has now been made. This holds until a clear that meets
    // it is added.
    if (isApart)
        depth->_apartFromPending = area;
}

// Gives a rectangle, inside the viewport, that holds what the draw can touch. It carries the box
// round the vertices through the matrices to the screen, which may give more than is drawn.
// Wherever the position can't be bounded, the answer is the whole viewport.
RECT9 Device9::DrawnArea(const uint8_t* base, uint32_t count, uint32_t stride, VertexBuffer9* buffer, uint32_t offset,
                         const RECT9& viewport)
{
    const State& s = *_s;
    const D3DVIEWPORT9& vp = s.viewport;
    VertexBounds9 local;
    VertexBounds9* bounds = &local;
    if (buffer)
    {
        bounds = &buffer->_bounds;
        // The bounds are kept with the buffer for one range, format and revision. Vertices from
        // the caller's own memory have no revision to check, so theirs are worked out at each
        // call.
        if (bounds->revision != buffer->_revision || bounds->offset != offset || bounds->stride != stride ||
            bounds->fvf != s.fvf || bounds->count != count)
        {
            BuildBounds(base, count, stride, s.fvf, *bounds);
            bounds->revision = buffer->_revision;
            bounds->offset = offset;
            bounds->stride = stride;
            bounds->fvf = s.fvf;
            bounds->count = count;
        }
    }
    else
        BuildBounds(base, count, stride, s.fvf, local);

    // The starting answer, which stands unless one of the cases below succeeds.
    RECT9 area = viewport;
    ScreenBounds screen;
    if (!_vertexShader && bounds->hasBox)
    {
        const D3DMATRIX9 m = WorldViewProjection();
        // When AddBox can't place the box, the area stays the whole viewport.
        if (screen.AddBox(bounds->box, m.m, vp))
            area = Intersect(viewport, screen.Rect());
    }
    else if (_vertexShader && _vertexShader->_modelViewProj && bounds->hasBox)
    {
        // A program that places the stored positions by one matrix: the box under it.
        if (screen.AddBox(bounds->box, s.vsConstants[_vertexShader->_modelViewProj->registerIndex], vp))
            area = Intersect(viewport, screen.Rect());
    }
    else if (_vertexShader && bounds->isSkinnable)
    {
        // A skinning program as the models' own: four bones a vertex, each bone three rows of
        // "mBonesArray" taking the position to world space, then "mViewProj" to clip space.
        const ShaderConstant9* bones = _vertexShader->_bones;
        const ShaderConstant9* viewProj = _vertexShader->_viewProj;
        // A bone has six floats of box and three registers, so the boxes fit when twice the
        // registers reach their number: 60 registers serve 20 bones, or 120 floats. The other
        // checks keep the rows and the matrix inside the constant table.
        if (bones && viewProj && bones->columns == 4 && viewProj->columns == 16 &&
            size_t(bones->registerCount) * 2 >= bounds->boneBoxes.size() &&
            bones->registerIndex + bones->registerCount <= MAX_CONSTANTS &&
            viewProj->registerIndex + 4 <= MAX_CONSTANTS)
        {
            const float* m = s.vsConstants[viewProj->registerIndex];
            bool known = true;
            for (size_t b = 0; known && b < bounds->boneBoxes.size(); b += 6)
            {
                const float* box = &bounds->boneBoxes[b];
                // A box whose least x lies past its greatest is empty and adds nothing to the
                // area.
                if (box[0] > box[3])
                    continue;
                // The bone's rows and then the matrix as one (row-vector) matrix, for the box.
                const float* rows = s.vsConstants[bones->registerIndex + int(b / 6) * 3];
                float boneToClip[16];
                for (int col = 0; col < 4; ++col)
                {
                    for (int k = 0; k < 4; ++k)
                        boneToClip[k * 4 + col] =
                            rows[k] * m[col] + rows[4 + k] * m[4 + col] + rows[8 + k] * m[8 + col];
                    // The bone's rows give x, y and z, and the w they leave out is 1. The matrix's
                    // last row is therefore added to the translation alone.
                    boneToClip[12 + col] += m[12 + col];
                }
                // One bone that can't be placed ends the loop, and the area falls back to the
                // viewport, since a partial box could leave out pixels that are drawn.
                known = screen.AddBox(box, boneToClip, vp);
            }
            if (known)
                area = Intersect(viewport, screen.Rect());
        }
    }
    return area;
}

// Must run ahead of the draw. It makes the pending clears the draw meets, then widens the record
// of where depth was written. A draw that tests depth without writing still needs those clears,
// because it reads what they leave; with none pending it has nothing to do here.
void Device9::MarkDepthWritten(const uint8_t* base, uint32_t count, uint32_t stride, VertexBuffer9* buffer,
                               uint32_t offset)
{
    State& s = *_s;
    Surface9* depth = s.depthSurface;
    if (!depth || !s.depthTracking || !s.renderStates[D3DRS_ZENABLE] || !count ||
        (!s.renderStates[D3DRS_ZWRITEENABLE] && depth->_pendingClears.empty()))
        return;
    const D3DVIEWPORT9& vp = s.viewport;
    const RECT9 viewport{int(vp.X), int(vp.Y), int(vp.X + vp.Width), int(vp.Y + vp.Height)};
    RECT9 area = DrawnArea(base, count, stride, buffer, offset, viewport);
    area = Intersect(area, RECT9{0, 0, int(depth->_width), int(depth->_height)});
    if (IsEmpty(area))
        return;
    // The empty rectangle means that no clear may stay behind inside the area.
    ResolvePendingClears(area, RECT9{});
    if (s.renderStates[D3DRS_ZWRITEENABLE])
        depth->_written = Union(depth->_written, area);
}

// ---- drawing

HRESULT9 Device9::SetFVF(uint32_t fvf)
{
    // Queued meshes keep the format they were gathered with, so the batch needn't be flushed here.
    _s->fvf = fvf;
    return D3D_OK;
}

HRESULT9 Device9::SetStreamSource(uint32_t stream, VertexBuffer9* buffer, uint32_t offset, uint32_t stride)
{
    // Stream 0 is the one the draws read. Another stream may be cleared with null, but not given a
    // buffer.
    if (stream != 0)
        return buffer ? D3DERR_INVALIDCALL : D3D_OK;
    // Offset and stride are stored unchecked; the draws test them against the buffer's length. A
    // queued mesh has its own buffer and offset, so the batch isn't disturbed.
    _s->stream = buffer;
    _s->streamOffset = offset;
    _s->streamStride = stride;
    return D3D_OK;
}

HRESULT9 Device9::SetIndices(IndexBuffer9* buffer)
{
    _s->indices = buffer;
    return D3D_OK;
}

// Takes a position (a row vector) from the model to clip space. The product of view and projection
// is remembered, so whatever changes either of them must clear isViewProjectionKnown.
D3DMATRIX9 Device9::WorldViewProjection() const
{
    State& s = *_s;
    if (!s.isViewProjectionKnown)
    {
        s.viewProjection = Multiply(s.transforms[D3DTS_VIEW], s.transforms[D3DTS_PROJECTION]);
        s.isViewProjectionKnown = true;
    }
    return Multiply(s.transforms[D3DTS_WORLD], s.viewProjection);
}

// Tells whether each pixel centre of the draw falls on the centre of a texel. Bilinear filtering
// then gives that texel alone, and PrepareDraw may sample the nearest one with the same result.
// Any doubt answers false, which leaves the filter as set.
bool Device9::IsTexelExact(const uint8_t* base, uint32_t count, uint32_t stride) const
{
    const State& s = *_s;
    // A sprite's quad or a few triangles: the check costs less than the pixels it saves.
    constexpr uint32_t MOST_VERTICES = 64;
    // The upper limit is also the length of the arrays on the stack below.
    if (!s.exactTexelSampling || _vertexShader || _pixelShader || !base || count < 3 || count > MOST_VERTICES)
        return false;
    const uint32_t fvf = s.fvf;
    if ((fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ || TexCount(fvf) < 1)
        return false;
    const FvfLayout layout = LayoutOf(fvf);
    if (layout.tex < 0 || stride < layout.size)
        return false;
    // One stage reading coordinate set 0 is handled. A second stage, or generated coordinates,
    // would need a check of its own.
    const uint32_t* tss = s.stages[0];
    if (tss[D3DTSS_COLOROP] == D3DTOP_DISABLE || s.stages[1][D3DTSS_COLOROP] != D3DTOP_DISABLE ||
        tss[D3DTSS_TEXCOORDINDEX] != 0)
        return false;
    // The stage's matrix takes 2D coordinates as (u, v, 1, 0) to the two it keeps, unprojected.
    D3DMATRIX9 coordinates{};
    coordinates.m[0] = coordinates.m[5] = 1.0f;
    // COUNT2 keeps two coordinates without dividing them. Other transforms are refused.
    if (tss[D3DTSS_TEXTURETRANSFORMFLAGS] == D3DTTFF_COUNT2)
        GetTransform(D3DTS_TEXTURE0, &coordinates);
    else if (tss[D3DTSS_TEXTURETRANSFORMFLAGS] != D3DTTFF_DISABLE)
        return false;
    const Texture9* texture = s.textures[0];
    if (!texture || !texture->GetGLName() || texture->GetType() != Texture9::Type::Texture2D)
        return false;
    const uint32_t* samp = s.samplers[0];
    // Plain linear filters are what the nearest texel may replace. A filter between mip levels
    // isn't GL_LINEAR and is refused.
    if (MinFilterOf(texture, samp) != GL_LINEAR || MagFilterOf(samp) != GL_LINEAR)
        return false;
    const D3DMATRIX9 m = WorldViewProjection();
    const D3DVIEWPORT9& vp = s.viewport;
    const float width = float(texture->GetWidth(0)), height = float(texture->GetHeight(0));
    // Bilinear weights under 1/512 of a texel round away in 8 bits; the placement's own rounding
    // stays far below this.
    constexpr float TOLERANCE = 1.0f / 1024.0f;
    float x[MOST_VERTICES], y[MOST_VERTICES], u[MOST_VERTICES], v[MOST_VERTICES];
    float w0 = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        float p[3], t[2];
        std::memcpy(p, base + size_t(i) * stride, sizeof p);
        std::memcpy(t, base + size_t(i) * stride + layout.tex, sizeof t);
        const float cx = p[0] * m.m[0] + p[1] * m.m[4] + p[2] * m.m[8] + m.m[12];
        const float cy = p[0] * m.m[1] + p[1] * m.m[5] + p[2] * m.m[9] + m.m[13];
        const float cw = p[0] * m.m[3] + p[1] * m.m[7] + p[2] * m.m[11] + m.m[15];
        if (i == 0)
            w0 = cw;
        // Texture coordinates run linearly across the screen only where every vertex has one w.
        if (!(cw > 1e-6f) || std::fabs(cw - w0) > 1e-6f * w0)
            return false;
        // D3D's pixel coordinates: pixel centres at whole numbers.
        x[i] = float(vp.X) + (cx / cw + 1.0f) * 0.5f * float(vp.Width);
        // The y axis turns over, as clip space grows upwards and pixel rows downwards: cy / cw = 1
        // gives the viewport's top edge.
        y[i] = float(vp.Y) + (1.0f - cy / cw) * 0.5f * float(vp.Height);
        const float* c = coordinates.m;
        u[i] = (t[0] * c[0] + t[1] * c[4] + c[8]) * width;
        v[i] = (t[0] * c[1] + t[1] * c[5] + c[9]) * height;
        // An overflow would otherwise reach the comparisons below, where its result means nothing.
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(u[i]) || !std::isfinite(v[i]))
            return false;
    }
    // Texel coordinate = offset +- pixel coordinate at every vertex (so everywhere between them),
    // with each pixel centre on a texel's centre: offset - 1/2 whole.
    const auto fits = [&](const float* screen, const float* texel)
    {
        // The second sign is for a mirrored picture, whose texels run against the pixels.
        for (const float sign : {1.0f, -1.0f})
        {
            const float offset = texel[0] - sign * screen[0];
            bool fit = true;
            for (uint32_t i = 1; fit && i < count; ++i)
                fit = std::fabs(texel[i] - sign * screen[i] - offset) <= TOLERANCE;
            // A texture 64 wide drawn from x = -0.5 to 63.5 has offset 0.5, which less 1/2 is 0, a
            // whole number: exact. Drawn from 0 to 64 the offset is 0, which leaves -0.5, so
            // pixels fall between two texels and bilinear must stay.
            if (fit)
                return std::fabs(offset - 0.5f - std::round(offset - 0.5f)) <= TOLERANCE;
        }
        return false;
    };
    // u is compared with x and v with y, so a picture turned by a quarter is refused even where it
    // would be exact.
    return fits(x, u) && fits(y, v);
}

// Announces that the next draw will cover the whole window, and JudgeWindowCover then checks that
// draw. With a depth surface tested and written the answer is false and nothing is expected.
bool Device9::ExpectWindowCover()
{
    State& s = *_s;
    if (s.depthSurface && s.renderStates[D3DRS_ZENABLE] && s.renderStates[D3DRS_ZWRITEENABLE])
        return false;
    s.isCoverExpected = true;
    return true;
}

// Hands over the number of announced covers that failed since the last call, and the latest
// reason, then starts both again. The reason is empty when none failed.
int Device9::TakeBrokenWindowCovers(std::string* reason)
{
    State& s = *_s;
    const int broken = s.brokenCovers;
    if (reason)
        *reason = s.brokenCoverReason;
    s.brokenCovers = 0;
    s.brokenCoverReason.clear();
    return broken;
}

// An announcement holds for one draw, so it is taken back before the check. The indexed and stream
// draws pass a null base, which counts as a failed cover.
void Device9::JudgeWindowCover(PrimitiveType9 type, const uint8_t* base, uint32_t count, uint32_t stride)
{
    State& s = *_s;
    if (!s.isCoverExpected)
        return;
    s.isCoverExpected = false;
    if (const char* fault = base ? WindowCoverFault(type, base, count, stride) : "not a drawn strip of vertices")
    {
        ++s.brokenCovers;
        s.brokenCoverReason = fault;
    }
}

// Returns null when the draw is sure to write every pixel of the back buffer, otherwise the reason
// as a string literal. States are checked first, then the shape.
const char* Device9::WindowCoverFault(PrimitiveType9 type, const uint8_t* base, uint32_t count, uint32_t stride) const
{
    const State& s = *_s;
    const Surface9* target = s.renderTarget ? s.renderTarget : s.backBuffer;
    if (target != s.backBuffer)
        return "drawn into another target";
    const D3DVIEWPORT9& vp = s.viewport;
    if (vp.X != 0 || vp.Y != 0 || vp.Width != _backWidth || vp.Height != _backHeight)
        return "not under the full viewport";
    if (s.renderStates[D3DRS_ALPHABLENDENABLE])
        return "blended";
    if (s.renderStates[D3DRS_ALPHATESTENABLE])
        return "alpha tested";
    if (s.depthSurface && s.renderStates[D3DRS_ZENABLE])
        return "depth tested";
    // The low four bits are red, green, blue and alpha. A mask of 7 leaves out alpha and is
    // refused.
    if ((s.renderStates[D3DRS_COLORWRITEENABLE] & 0xF) != 0xF)
        return "not every colour channel written";
    if (s.renderStates[D3DRS_CLIPPLANEENABLE])
        return "clipped by a plane";
    if (s.renderStates[D3DRS_CULLMODE] != D3DCULL_NONE)
        return "culled";
    if (_vertexShader || _pixelShader)
        return "drawn by a program";
    if (type != D3DPT_TRIANGLESTRIP || count != 4 || (s.fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ ||
        stride < 3 * sizeof(float))
        return "not one strip of two triangles";
    // The corners in D3D's pixel coordinates (pixel centres at whole numbers): a strip covers its
    // rectangle when its first and last vertices are opposite corners, and so the other two.
    const D3DMATRIX9 m = WorldViewProjection();
    float x[4], y[4];
    for (uint32_t i = 0; i < 4; ++i)
    {
        float p[3];
        std::memcpy(p, base + size_t(i) * stride, sizeof p);
        const float cx = p[0] * m.m[0] + p[1] * m.m[4] + p[2] * m.m[8] + m.m[12];
        const float cy = p[0] * m.m[1] + p[1] * m.m[5] + p[2] * m.m[9] + m.m[13];
        const float cz = p[0] * m.m[2] + p[1] * m.m[6] + p[2] * m.m[10] + m.m[14];
        const float cw = p[0] * m.m[3] + p[1] * m.m[7] + p[2] * m.m[11] + m.m[15];
        // D3D keeps depths from 0 to w, and a corner outside would have part of the rectangle
        // clipped away. The negated form refuses NaN as well.
        if (!(cw > 1e-6f) || !(cz >= 0.0f && cz <= cw))
            return "a corner outside the depth range";
        x[i] = float(vp.X) + (cx / cw + 1.0f) * 0.5f * float(vp.Width);
        y[i] = float(vp.Y) + (1.0f - cy / cw) * 0.5f * float(vp.Height);
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
            return "a corner outside the depth range";
    }
    constexpr float SAME = 1.0f / 1024.0f;
    const auto same = [&](float a, float b) { return std::fabs(a - b) <= SAME; };
    // The strip's triangles are corners 0, 1, 2 and 1, 2, 3. The first edge, from 0 to 1, may run
    // upright or level, and both orders are accepted.
    const bool isRectangle = (same(x[0], x[1]) && same(x[2], x[3]) && same(y[0], y[2]) && same(y[1], y[3])) ||
                             (same(y[0], y[1]) && same(y[2], y[3]) && same(x[0], x[2]) && same(x[1], x[3]));
    if (!isRectangle)
        return "not an upright rectangle";
    // Clear of the pixel centres on every side, by more than the corners' spread.
    constexpr float MARGIN = 1.0f / 16.0f;
    // Opposite corners give each side twice, with a possible difference up to SAME. The inner of
    // the two is taken, so the test below holds for the narrower one.
    const float left = std::max(std::min(x[0], x[3]), std::min(x[1], x[2]));
    const float right = std::min(std::max(x[0], x[3]), std::max(x[1], x[2]));
    const float top = std::max(std::min(y[0], y[3]), std::min(y[1], y[2]));
    const float bottom = std::min(std::max(y[0], y[3]), std::max(y[1], y[2]));
    // Pixel centres run from 0 to width - 1. At a width of 1280 the sides must reach -0.0625 and
    // 1279.0625: a rectangle from -0.5 to 1279.5 passes, while one from 0 to 1280 fails at the
    // left.
    if (left > -MARGIN || top > -MARGIN || right < float(vp.Width) - 1.0f + MARGIN ||
        bottom < float(vp.Height) - 1.0f + MARGIN)
        return "some pixel centres left uncovered";
    return nullptr;
}

void Device9::SetExactTexelSampling(bool on)
{
    _s->exactTexelSampling = on;
}

// Brings GL in line with the states before a draw, sending what is marked dirty. The steps have an
// order: the colour material switch may dirty the material that ApplyTransforms sends, and the
// sampling of stage 0 relies on the texture ApplyStages has bound. The caller still has to bind
// buffers and set up arrays.
void Device9::PrepareDraw(uint32_t fvf, bool pointSampled)
{
    // A texture changed by an upload context is bound anew, so that this context sees its pixels.
    if (_hasSharedChanges.load(std::memory_order_relaxed) && _hasSharedChanges.exchange(false))
    {
        // The plain load keeps the usual draw cheap, and the exchange reads and clears the flag in
        // one step. A change flagged after it is picked up by the next draw.
        _s->stagesDirty = true;
        _s->ForgetBindings();
    }
    BindFramebuffer();
    // D3D takes the diffuse material from the vertex colour when the vertices have one. GL, while
    // it does so, ignores the material's own diffuse colour, and keeps a colour of its own after
    // it: the switch comes before the material, which is given again once the switch is off.
    const int colorMaterial = (fvf & D3DFVF_DIFFUSE) && _s->renderStates[D3DRS_LIGHTING] ? 1 : 0;
    if (colorMaterial != _s->colorMaterial)
    {
        if (colorMaterial)
        {
            // The diffuse mode is chosen before enabling, because GL copies the current colour
            // into the tracked material as soon as it is enabled.
            glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
            glEnable(GL_COLOR_MATERIAL);
            _s->isMaterialKnown = false;
        }
        else
        {
            glDisable(GL_COLOR_MATERIAL);
            _s->materialDirty = true;
        }
        _s->colorMaterial = colorMaterial;
    }
    if (_s->transformsDirty || _s->lightsDirty || _s->materialDirty)
        ApplyTransforms();
    if (_s->stagesDirty)
        ApplyStages(fvf);
    if (pointSampled != _s->stage0Point)
    {
        // Stage 0's texture is the one ApplyStages bound (a new one makes the stages dirty), and
        // unit 0 the active one.
        const uint32_t* samp = _s->samplers[0];
        Texture9* texture = _s->textures[0] && _s->textures[0]->GetGLName() ? _s->textures[0] : nullptr;
        // The record of the sampling GL holds for the bound texture. Without a texture in stage 0,
        // the one kept in whiteSampling is used.
        GLint* held = texture ? texture->_heldSampling : _s->whiteSampling;
        // The first two entries are the filters. The other three are passed back as held, so
        // SetSampling finds them unchanged.
        const GLint sampling[Texture9::SAMPLING_PARAMETERS] = {pointSampled ? GL_NEAREST : MinFilterOf(texture, samp),
                                                               pointSampled ? GL_NEAREST : MagFilterOf(samp), held[2],
                                                               held[3], held[4]};
        SetSampling(held, TargetOf(texture), sampling);
        // Remembered so that the next draw that isn't exact sets the texture's own filters again.
        _s->stage0Point = pointSampled;
    }
    ApplyProgram();
}

// Points GL's arrays at the vertices. The base is a byte offset into the buffer bound to
// GL_ARRAY_BUFFER, which the caller must bind first, since GL notes that buffer at each pointer
// call. The buffer's name is passed to tell one set-up from another.
void Device9::SetupArrays(uint32_t fvf, const uint8_t* base, uint32_t stride, uint32_t buffer)
{
    // The arrays of the last draw serve again when nothing they depend on changed: the meshes of a
    // model drawn from one buffer set them up once.
    State::Arrays key;
    key.isValid = true;
    key.fvf = fvf;
    key.stride = stride;
    key.base = base;
    key.buffer = buffer;
    key.programTexCoords = _vertexShader != nullptr;
    key.units = std::max(_s->boundUnits, 1);
    for (int st = 0; st < MAX_STAGES; ++st)
        key.texCoordIndex[st] = _s->stages[st][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
    const State::Arrays& last = _s->arrays;
    if (last.isValid && last.fvf == key.fvf && last.stride == key.stride && last.base == key.base &&
        last.buffer == key.buffer && last.programTexCoords == key.programTexCoords && last.units == key.units &&
        std::equal(std::begin(last.texCoordIndex), std::end(last.texCoordIndex), std::begin(key.texCoordIndex)))
        return;
    // Stored before the calls below. Code that alters an array elsewhere has to clear isValid, as
    // FlushBatch does.
    _s->arrays = key;
    FvfLayout layout = LayoutOf(fvf);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, GLsizei(stride), base);
    if (layout.normal >= 0)
    {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, GLsizei(stride), base + layout.normal);
    }
    else
    {
        glDisableClientState(GL_NORMAL_ARRAY);
        glNormal3f(0.0f, 0.0f, 0.0f);
    }
    if (layout.diffuse >= 0)
    {
        glEnableClientState(GL_COLOR_ARRAY);
        // D3D's colour lies in memory as blue, green, red and alpha. GL_BGRA as the size makes GL
        // read it in that order.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(stride), base + layout.diffuse);
    }
    else
    {
        glDisableClientState(GL_COLOR_ARRAY);
        // GL leaves the current colour undefined after a draw from a colour array, so white is
        // given again here. It is the white CanVaryFactor counts on.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (layout.weights >= 0)
    {
        glEnableVertexAttribArray(BLEND_WEIGHTS_ATTRIBUTE);
        glVertexAttribPointer(BLEND_WEIGHTS_ATTRIBUTE, layout.weightCount, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              base + layout.weights);
    }
    else
    {
        glDisableVertexAttribArray(BLEND_WEIGHTS_ATTRIBUTE);
        // Without weights or indices a vertex belongs wholly to bone 0: weight 1 for the first
        // bone and 0 for the rest.
        glVertexAttrib4f(BLEND_WEIGHTS_ATTRIBUTE, 1.0f, 0.0f, 0.0f, 0.0f);
    }
    if (layout.blendIndices >= 0)
    {
        // UBYTE4: four bytes in memory order, read as the integers 0..255.
        glEnableVertexAttribArray(BLEND_INDICES_ATTRIBUTE);
        glVertexAttribPointer(BLEND_INDICES_ATTRIBUTE, 4, GL_UNSIGNED_BYTE, GL_FALSE, GLsizei(stride),
                              base + layout.blendIndices);
    }
    else
    {
        glDisableVertexAttribArray(BLEND_INDICES_ATTRIBUTE);
        glVertexAttrib4f(BLEND_INDICES_ATTRIBUTE, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    uint32_t sets = TexCount(fvf);
    // Unit 0 is the client's active unit between draws; a unit whose array is off and stays off
    // is left alone.
    int client = 0;
    for (int st = 0; st < MAX_STAGES; ++st)
    {
        uint32_t index = _s->stages[st][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        // Under a vertex program unit n reads the vertex's set n, and the stage's own choice
        // applies only to units past the vertex's sets.
        if (_vertexShader && uint32_t(st) < sets)
            index = uint32_t(st);
        const bool on = index < sets && st < std::max(_s->boundUnits, 1);
        // What GL was last told for this unit: 1 for on and 0 for off. Any other value matches
        // neither, so the call is made.
        int& held = _s->heldUnits[st].texCoordArray;
        if (!on && held == 0)
            continue;
        if (client != st)
            glClientActiveTexture(GLenum(GL_TEXTURE0 + st));
        client = st;
        if (on)
        {
            if (held != 1)
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            // A set is two floats, so set 1 starts 8 bytes after set 0.
            glTexCoordPointer(2, GL_FLOAT, GLsizei(stride), base + layout.tex + 8 * index);
        }
        else
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        held = on ? 1 : 0;
    }
    // Restores unit 0, which the next call assumes to be the active one.
    if (client != 0)
        glClientActiveTexture(GL_TEXTURE0);
}

// Draws from the caller's own memory, which is copied to a GL buffer at once. Queued meshes are
// drawn first, to keep the order of the draws.
HRESULT9 Device9::DrawPrimitiveUP(PrimitiveType9 type, uint32_t primitiveCount, const void* vertices, uint32_t stride)
{
    ShowBeforeWindowUse();
    FlushBatch();
    const PrimitiveEntry* p = FindPrimitive(type);
    // A known type with nothing to draw succeeds and does nothing; an unknown one is an error.
    if (!p || !vertices || !primitiveCount)
        return p ? D3D_OK : D3DERR_INVALIDCALL;
    // A list needs three vertices a triangle, a strip one a triangle and two more: a strip of 2
    // triangles takes 4, the number WindowCoverFault asks for.
    const uint32_t count = p->perPrimitive * primitiveCount + p->extra;
    JudgeWindowCover(type, static_cast<const uint8_t*>(vertices), count, stride);
    if (IsKeepingFrame())
    {
        FrameDraw draw;
        draw.kind = FrameDraw::Kind::Primitive;
        draw.type = type;
        draw.primitiveCount = primitiveCount;
        draw.stride = stride;
        // A kept draw outlives this call, while the caller's memory may not, so the vertices are
        // copied.
        draw.vertices.assign(static_cast<const uint8_t*>(vertices),
                             static_cast<const uint8_t*>(vertices) + size_t(count) * stride);
        // When the draw isn't kept, it goes on and is made now.
        if (KeepFrameDraw(std::move(draw), static_cast<const uint8_t*>(vertices), count, stride, nullptr, 0))
            return D3D_OK;
    }
    PrepareDraw(_s->fvf, IsTexelExact(static_cast<const uint8_t*>(vertices), count, stride));
    MarkDepthWritten(static_cast<const uint8_t*>(vertices), count, stride, nullptr, 0);
    FillBuffer(GL_ARRAY_BUFFER, _s->userVertexName, vertices, size_t(count) * stride, GL_STREAM_DRAW);
    // FillBuffer has left the buffer bound, and the vertices begin at its first byte.
    SetupArrays(_s->fvf, nullptr, stride, _s->userVertexName);
    if (_s->observer)
    {
        _s->observer->DrawPrepared(count, true, [&] { glDrawArrays(p->mode, 0, GLsizei(count)); },
                                   nullptr, 0);
        _s->observer->DrawStarting();
    }
    glDrawArrays(p->mode, 0, GLsizei(count));
    if (_s->observer)
        _s->observer->DrawDone(p->mode, count);
    CountDraw();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return D3D_OK;
}

// The caller's least index and vertex count go unused. The indices themselves are searched for the
// highest, and the vertices from 0 up to it are taken: a highest index of 11 uploads 12.
HRESULT9 Device9::DrawIndexedPrimitiveUP(PrimitiveType9 type, uint32_t, uint32_t, uint32_t primitiveCount,
                                         const void* indices, Format9 indexFormat, const void* vertices,
                                         uint32_t stride)
{
    ShowBeforeWindowUse();
    FlushBatch();
    const PrimitiveEntry* p = FindPrimitive(type);
    if (!p || !vertices || !indices)
        return D3DERR_INVALIDCALL;
    if (!primitiveCount)
        return D3D_OK;
    // An indexed draw is never accepted as a window cover, so no vertices are handed over.
    JudgeWindowCover(type, nullptr, 0, 0);
    const uint32_t count = p->perPrimitive * primitiveCount + p->extra;
    const size_t indexSize = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
    // The vertices the indices reach.
    uint32_t highest = 0;
    for (uint32_t i = 0; i < count; ++i)
        highest = std::max(highest, indexSize == 4 ? static_cast<const uint32_t*>(indices)[i]
                                                   : static_cast<const uint16_t*>(indices)[i]);
    if (IsKeepingFrame())
    {
        FrameDraw draw;
        draw.kind = FrameDraw::Kind::IndexedPrimitive;
        draw.type = type;
        draw.primitiveCount = primitiveCount;
        draw.stride = stride;
        draw.vertexCount = highest + 1;
        draw.indexFormat = indexFormat;
        // Vertices and indices are both copied, the vertices as far as the indices reach.
        draw.vertices.assign(static_cast<const uint8_t*>(vertices),
                             static_cast<const uint8_t*>(vertices) + size_t(highest + 1) * stride);
        draw.indices.assign(static_cast<const uint8_t*>(indices),
                            static_cast<const uint8_t*>(indices) + size_t(count) * indexSize);
        if (KeepFrameDraw(std::move(draw), static_cast<const uint8_t*>(vertices), highest + 1, stride, nullptr, 0))
            return D3D_OK;
    }
    PrepareDraw(_s->fvf);
    if (_s->depthSurface && _s->renderStates[D3DRS_ZENABLE])
        MarkDepthWritten(static_cast<const uint8_t*>(vertices), highest + 1, stride, nullptr, 0);
    FillBuffer(GL_ARRAY_BUFFER, _s->userVertexName, vertices, size_t(highest + 1) * stride, GL_STREAM_DRAW);
    FillBuffer(GL_ELEMENT_ARRAY_BUFFER, _s->userIndexName, indices, size_t(count) * indexSize, GL_STREAM_DRAW);
    SetupArrays(_s->fvf, nullptr, stride, _s->userVertexName);
    const auto draw = [&]
    {
        glDrawElements(p->mode, GLsizei(count), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
    };
    if (_s->observer)
    {
        _s->observer->DrawPrepared(count, true, draw, indices, uint32_t(indexSize));
        _s->observer->DrawStarting();
    }
    draw();
    if (_s->observer)
        _s->observer->DrawDone(p->mode, count);
    CountDraw();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return D3D_OK;
}

// Draws vertices in a row from the stream's buffer. It doesn't join a batch, so queued meshes are
// drawn before it.
HRESULT9 Device9::DrawPrimitive(PrimitiveType9 type, uint32_t startVertex, uint32_t primitiveCount)
{
    ShowBeforeWindowUse();
    FlushBatch();
    const PrimitiveEntry* p = FindPrimitive(type);
    if (!p || !_s->stream || !_s->streamStride)
        return D3DERR_INVALIDCALL;
    uint32_t count = p->perPrimitive * primitiveCount + p->extra;
    if (!primitiveCount)
        return D3D_OK;
    // The last vertex may end exactly at the buffer's end, but not past it.
    if (_s->streamOffset + uint64_t(startVertex + count) * _s->streamStride > _s->stream->GetLength())
        return D3DERR_INVALIDCALL;
    JudgeWindowCover(type, nullptr, 0, 0);
    if (IsKeepingFrame())
    {
        const uint32_t first = _s->streamOffset + startVertex * _s->streamStride;
        FrameDraw draw;
        draw.kind = FrameDraw::Kind::Stream;
        draw.type = type;
        draw.primitiveCount = primitiveCount;
        draw.start = startVertex;
        if (KeepFrameDraw(std::move(draw), _s->stream->_memory.data() + first, count, _s->streamStride, _s->stream,
                          first))
            return D3D_OK;
    }
    PrepareDraw(_s->fvf);
    {
        // The bounds need the byte of the first vertex drawn, so the start is added here. The
        // arrays below begin at the stream's offset alone, since glDrawArrays adds the start
        // itself and would otherwise count it twice.
        const uint32_t first = _s->streamOffset + startVertex * _s->streamStride;
        MarkDepthWritten(_s->stream->_memory.data() + first, count, _s->streamStride, _s->stream, first);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _s->stream->_name);
    SetupArrays(_s->fvf, reinterpret_cast<const uint8_t*>(uintptr_t(_s->streamOffset)), _s->streamStride,
                _s->stream->_name);
    if (_s->observer)
    {
        _s->observer->DrawPrepared(count, true, [&] { glDrawArrays(p->mode, GLint(startVertex), GLsizei(count)); },
                                   nullptr, 0);
        _s->observer->DrawStarting();
    }
    glDrawArrays(p->mode, GLint(startVertex), GLsizei(count));
    if (_s->observer)
        _s->observer->DrawDone(p->mode, count);
    CountDraw();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return D3D_OK;
}

// The draw call whose meshes may be gathered. It doesn't flush at the start like the others, but
// leaves that to AppendToBatch or to the point where the mesh is drawn alone.
HRESULT9 Device9::DrawIndexedPrimitive(PrimitiveType9 type, int baseVertex, uint32_t, uint32_t vertexCount,
                                       uint32_t startIndex, uint32_t primitiveCount)
{
    ShowBeforeWindowUse();
    const PrimitiveEntry* p = FindPrimitive(type);
    if (!p || !_s->stream || !_s->indices || !_s->streamStride)
        return D3DERR_INVALIDCALL;
    if (!primitiveCount)
        return D3D_OK;
    uint32_t count = p->perPrimitive * primitiveCount + p->extra;
    uint32_t indexSize = _s->indices->GetFormat() == D3DFMT_INDEX32 ? 4 : 2;
    if (uint64_t(startIndex + count) * indexSize > _s->indices->GetLength() || baseVertex < 0)
        return D3DERR_INVALIDCALL;
    // The byte of the base vertex. It serves as the offset in the remembered bounds and bone
    // scans, so meshes with one base share them.
    const uint64_t first = _s->streamOffset + uint64_t(baseVertex) * _s->streamStride;
    const uint64_t length = _s->stream->GetLength();
    if (first >= length)
        return D3DERR_INVALIDCALL;
    // Every vertex from the base to the end of the buffer: the indices reach no further.
    MarkDepthWritten(_s->stream->_memory.data() + first, uint32_t((length - first) / _s->streamStride),
                     _s->streamStride, _s->stream, uint32_t(first));
    // No index reaches past the buffer's end.
    if (first + (uint64_t(_s->indices->HighestIndex(startIndex, count)) + 1) * _s->streamStride > length)
        return D3DERR_INVALIDCALL;
    JudgeWindowCover(type, nullptr, 0, 0);
    if (IsKeepingFrame())
    {
        FrameDraw draw;
        draw.kind = FrameDraw::Kind::IndexedStream;
        draw.type = type;
        draw.primitiveCount = primitiveCount;
        draw.start = startIndex;
        draw.baseVertex = baseVertex;
        draw.vertexCount = vertexCount;
        if (KeepFrameDraw(std::move(draw), _s->stream->_memory.data() + first,
                          uint32_t((length - first) / _s->streamStride), _s->streamStride, _s->stream, uint32_t(first)))
            return D3D_OK;
    }
    // Any pending depth clear this mesh meets has been made by now, after the meshes queued before
    // it. That is why FlushBatch needs no depth marking of its own.
    if (AppendToBatch(_s->stream, uint32_t(first), _s->indices, startIndex, count, type))
        return D3D_OK;
    // The mesh couldn't be queued, so those before it are drawn first to keep the order.
    FlushBatch();
    PrepareDraw(_s->fvf);
    glBindBuffer(GL_ARRAY_BUFFER, _s->stream->_name);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _s->indices->_name);
    // The base vertex is worked into the arrays' start, so glDrawElements can use the indices as
    // they are stored.
    SetupArrays(_s->fvf,
                reinterpret_cast<const uint8_t*>(uintptr_t(_s->streamOffset + uint32_t(baseVertex) * _s->streamStride)),
                _s->streamStride, _s->stream->_name);
    const auto draw = [&]
    {
        glDrawElements(p->mode, GLsizei(count), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(uintptr_t(startIndex * indexSize)));
    };
    if (_s->observer)
    {
        _s->observer->DrawPrepared(count, true, draw, _s->indices->_memory.data() + size_t(startIndex) * indexSize, indexSize);
        _s->observer->DrawStarting();
    }
    draw();
    if (_s->observer)
        _s->observer->DrawDone(p->mode, count);
    CountDraw();
    // Unbound again, so that later calls taking a pointer into memory aren't read as offsets into
    // this buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return D3D_OK;
}

} // namespace Platform
