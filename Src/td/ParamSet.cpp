/*
 * Keeps named float parameters from XML children, with each value's "%g" text alongside for
 * display. An unknown name reads 0 or "0".
 */
#include "ParamSet.h"

#include "StringTokenizer.h"

#include <cstdio>
#include <tinyxml2.h>

void ParamSet::Load(const tinyxml2::XMLElement* element)
{
    for (const auto* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
    {
        const char* name = child->Attribute("name");
        const char* value = child->Attribute("value");
        // A child without "name" is stored under the empty name; one without "value" stores 0.
        Set(name ? name : "", value ? ParseLeadingFloat(StringTokenizer::Trim(value)) : 0.0f);
    }
}

void ParamSet::Set(const std::string& name, float value)
{
    mValues[name] = value;
    char text[32];
    // "%g" gives the short form, so 0.5 is stored as the text "0.5".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    mTexts[name] = text;
}

float ParamSet::Get(const std::string& name) const
{
    auto it = mValues.find(name);
    return it == mValues.end() ? 0.0f : it->second;
}

std::string ParamSet::GetText(const std::string& name) const
{
    auto it = mTexts.find(name);
    return it == mTexts.end() ? "0" : it->second;
}
