#pragma once

namespace dbengine {

constexpr char BlankDelimiter = ' ';
constexpr char FieldSeparator = ',';
constexpr char QuoteChar = '"';

}  // namespace dbengine
