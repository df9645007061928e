#pragma once
// Named decimal parameters of a map point or build spot, read from child elements with "name" and
// "value". A name that was not listed reads 0.

#include <map>
#include <string>

namespace tinyxml2
{
class XMLElement;
}

class ParamSet
{
public:
    // Every child element gives one parameter; later duplicates replace earlier ones.
    void Load(const tinyxml2::XMLElement* element);
    float Get(const std::string& name) const;
    std::string GetText(const std::string& name) const;
    bool Has(const std::string& name) const { return mValues.count(name) != 0; }
    void Set(const std::string& name, float value);

private:
    std::map<std::string, float> mValues;
    std::map<std::string, std::string> mTexts;
};
