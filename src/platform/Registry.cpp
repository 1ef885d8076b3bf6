/*
 * Keeps typed values in an XML file of Key elements holding Value elements. Both queries go
 * through Query and all changes through Store; each loads the whole document with LoadFile and
 * walks it with FindChild. Store then edits the tree in memory and writes all of it back through a
 * temporary file. Failures leave their reason in _lastError, which Query and Store clear at the
 * start.
 */
#include "platform/Registry.h"

#include "platform/FileSystemPosix.h"
#include "platform/UserFolders.h"
#include "platform/XmlMarkup.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{
const char* const FILE_NAME = "registry.xml";

// The folder name is the key's last name, made safe for a path.
std::string FolderName(const std::string& keyPath)
{
    std::string name = keyPath;
    while (!name.empty() && name.back() == '\\')
    {
        name.pop_back();
    }
    const size_t slash = name.rfind('\\');
    if (slash != std::string::npos)
    {
        name = name.substr(slash + 1);
    }
    std::string safe;
    for (char c : name)
    {
        // A slash would split the name into two folders.
        safe += (c == '/' || static_cast<unsigned char>(c) < 32) ? '_' : c;
    }
    // "." and ".." would lead to the config folder itself or its parent.
    if (safe.empty() || safe == "." || safe == "..")
    {
        safe = "registry";
    }
    return safe;
}

// A missing attribute comes as null and matches nothing.
bool SameName(const char* a, const std::string& b)
{
    return a && strcasecmp(a, b.c_str()) == 0;
}

// The registry of one game holds a handful of short values; a file far larger is not one.
constexpr size_t MAX_FILE_BYTES = 1 << 20;

// Loads the file; a missing file is an empty registry. False (with the reason) when it is unreadable,
// not a regular file (a FIFO is never opened for a wait, a device never read), too large or malformed.
bool LoadFile(const std::string& path, TiXmlDocument& document, std::string& error)
{
    std::string text;
    std::string reason;
    if (!ReadWholeRegularFile(path, text, &reason, MAX_FILE_BYTES))
    {
        // Relies on errno as ReadWholeRegularFile left it, so no other call may come between. The
        // document stays without a root element here, which callers must expect.
        if (errno == ENOENT)
        {
            return true;
        }
        error = "cannot read the registry file " + reason;
        return false;
    }
    if (const char* problem = XmlMarkupProblem(text.data(), text.size()))
    {
        error = "malformed registry file \"" + path + "\": " + problem;
        return false;
    }
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error() || !document.RootElement() || std::strcmp(document.RootElement()->Value(), "Registry") != 0)
    {
        error = "malformed registry file \"" + path + "\"" +
                (document.Error() ? std::string(": ") + document.ErrorDesc() : std::string());
        return false;
    }
    return true;
}

// Returns the first match in document order. A null parent gives null, so lookups can be chained
// without checking the step before.
TiXmlElement* FindChild(TiXmlElement* parent, const char* element, const char* attribute, const std::string& name)
{
    for (TiXmlElement* child = parent ? parent->FirstChildElement(element) : nullptr; child;
         child = child->NextSiblingElement(element))
    {
        if (SameName(child->Attribute(attribute), name))
        {
            return child;
        }
    }
    return nullptr;
}

bool MakeFolders(const std::string& folder, std::string& error)
{
    // The search starts at 1 to skip the leading slash. For "/home/a/.config" it makes "/home",
    // "/home/a" and, when no slash is left, the whole path; folders that exist already are passed
    // over.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1))
    {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
        {
            error = "cannot create \"" + part + "\": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos)
        {
            return true;
        }
    }
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error)
{
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!MakeFolders(folder, error))
    {
        return false;
    }
    // The temporary file sits beside the target because rename cannot cross file systems. mkstemp
    // fills in the X characters in place and creates the file with mode 0600, which the registry
    // file has after the rename.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
    {
        error = "cannot create a temporary file in \"" + folder + "\": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < text.size())
    {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
        // interrupted by a signal is repeated.
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            break;
        }
        written += size_t(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // an incomplete file.
    bool ok = written == text.size() && fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even after an earlier
    // failure.
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
    {
        // The reason is taken before unlink, which may change errno.
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        unlink(temporary.c_str());
    }
    return ok;
}
} // namespace

std::string RegistryFilePath(const std::string& keyPath)
{
    const std::string config = GetConfigHome();
    return config.empty() ? std::string() : config + "/" + FolderName(keyPath) + "/" + FILE_NAME;
}

// The file path is worked out once, so later changes to the environment do not move an existing
// object.
RegistryKey::RegistryKey(const std::string& keyPath) : _keyPath(keyPath), _filePath(RegistryFilePath(keyPath)) {}

bool RegistryKey::Query(const std::string& valueName, const char* type, std::string& data) const
{
    _lastError.clear();
    // The status starts at the worst case and improves as the steps succeed, so each early return
    // leaves the right one. data is written only on success.
    _lastQueryStatus = QueryStatus::Unreadable;
    if (_filePath.empty())
    {
        _lastError = "no config folder (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    TiXmlDocument document;
    if (!LoadFile(_filePath, document, _lastError))
    {
        return false;
    }
    // A missing file also arrives here: its null root makes both lookups give null, and the result
    // is NoValue.
    _lastQueryStatus = QueryStatus::NoValue;
    TiXmlElement* key = FindChild(document.RootElement(), "Key", "path", _keyPath);
    TiXmlElement* value = FindChild(key, "Value", "name", valueName);
    if (!value)
    {
        _lastError = "no value \"" + valueName + "\" in HKEY_CURRENT_USER\\" + _keyPath;
        return false;
    }
    const char* valueType = value->Attribute("type");
    const char* valueData = value->Attribute("data");
    if (!valueType || std::strcmp(valueType, type) != 0 || !valueData)
    {
        _lastError = "value \"" + valueName + "\" is not of type " + type;
        return false;
    }
    data = valueData;
    _lastQueryStatus = QueryStatus::Found;
    return true;
}

bool RegistryKey::QueryString(const std::string& valueName, std::string& value) const
{
    return Query(valueName, "string", value);
}

bool RegistryKey::QueryDword(const std::string& valueName, uint32_t& value) const
{
    std::string data;
    if (!Query(valueName, "dword", data))
    {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long number = std::strtoull(data.c_str(), &end, 10);
    // strtoull accepts a minus sign and wraps the number, hence the check for it. "4294967295"
    // passes; "4294967296", "12x" and an empty string do not.
    if (data.empty() || *end != '\0' || errno != 0 || number > 0xFFFFFFFFull || data[0] == '-')
    {
        _lastError = "value \"" + valueName + "\" is not a 32-bit number";
        // Query has already set Found, which must be taken back as the text is no usable number.
        _lastQueryStatus = QueryStatus::NoValue;
        return false;
    }
    value = uint32_t(number);
    return true;
}

// Null data means delete, and type is then unused. The status of the last query is left alone.
bool RegistryKey::Store(const std::string& valueName, const char* type, const std::string* data)
{
    _lastError.clear();
    if (_filePath.empty())
    {
        _lastError = "no config folder (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    TiXmlDocument document;
    if (!LoadFile(_filePath, document, _lastError))
    {
        return false;
    }
    // First write: there was no file, so the declaration and root are made here. The document owns
    // linked nodes and frees them.
    if (!document.RootElement())
    {
        document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
        document.LinkEndChild(new TiXmlElement("Registry"));
    }
    TiXmlElement* root = document.RootElement();
    TiXmlElement* key = FindChild(root, "Key", "path", _keyPath);
    TiXmlElement* value = FindChild(key, "Value", "name", valueName);
    if (!data)
    {
        if (!value)
        {
            _lastError = "no value \"" + valueName + "\" in HKEY_CURRENT_USER\\" + _keyPath;
            return false;
        }
        // A value was found, so key cannot be null. RemoveChild frees the element, and a Key left
        // empty stays in the file.
        key->RemoveChild(value);
    }
    else
    {
        if (!key)
        {
            key = root->LinkEndChild(new TiXmlElement("Key"))->ToElement();
            key->SetAttribute("path", _keyPath);
        }
        if (!value)
        {
            value = key->LinkEndChild(new TiXmlElement("Value"))->ToElement();
            value->SetAttribute("name", valueName);
        }
        // Type and data are both set, so storing under an existing name can turn a string into a
        // number or back.
        value->SetAttribute("type", type);
        value->SetAttribute("data", *data);
    }
    TiXmlPrinter printer;
    printer.SetIndent("  ");
    document.Accept(&printer);
    return WriteFileAtomically(_filePath, printer.Str(), _lastError);
}

bool RegistryKey::SetString(const std::string& valueName, const std::string& value)
{
    return Store(valueName, "string", &value);
}

bool RegistryKey::SetDword(const std::string& valueName, uint32_t value)
{
    const std::string data = std::to_string(value);
    return Store(valueName, "dword", &data);
}

bool RegistryKey::DeleteValue(const std::string& valueName)
{
    return Store(valueName, nullptr, nullptr);
}
} // namespace Platform
