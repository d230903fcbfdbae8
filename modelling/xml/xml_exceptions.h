// Exceptions of the model XML serialization: each carries one fixed message.
#pragma once

#include "modelling/env/exceptions.h"

#define QOR_XML_EXCEPTION(Name, Text)              \
  class Name : public QorException {               \
   public:                                         \
    Name() : QorException(Text, 0) {}              \
  };

// Context.
QOR_XML_EXCEPTION(QorXmlStrLen, "XML are limited to 256 characters")
QOR_XML_EXCEPTION(QorXmlregisterTypeIndex, "Problem in the register of the xml classes.")
QOR_XML_EXCEPTION(QorXmlregisterTypeIndexArray, "Problem in the register of the xml classes for Array.")
QOR_XML_EXCEPTION(QorXmlContextOpenDocument, "Impossible to open the XML document.")
QOR_XML_EXCEPTION(QorXmlContextOpenStream, "Problem with the XML stream.")
QOR_XML_EXCEPTION(QorXmlContextNoRoot, "Impossible to catch the Root in the XML document.")
QOR_XML_EXCEPTION(QorXmlCheckVersion, "The XML has a bad version")
QOR_XML_EXCEPTION(QorXmlUnknownClass, "The Class is unknown for solution")
QOR_XML_EXCEPTION(QorXmlTagExistence, "The Tag does not exist in this xml element.")
QOR_XML_EXCEPTION(QorXmlReadNoRef, "No reference in the XML for the Solution reading.")
QOR_XML_EXCEPTION(QorXmlReadRefNotInMemory,
                  "The Extractable in reference has not been yet created for the solution.")
QOR_XML_EXCEPTION(QorXmlWriteConstraint, "ERROR: Try to write a QorConstraint.")
QOR_XML_EXCEPTION(QorXmlReadConstraint, "ERROR: Try to read a QorConstraint from the XML file.")

// Serializer base.
QOR_XML_EXCEPTION(QorXmlNotExtractable, "The object is not an QorExtractable")
QOR_XML_EXCEPTION(QorXmlReadExtractable, "ERROR: Try to read a QorExtractable from the XML file.")
QOR_XML_EXCEPTION(QorXmlwriteSolution, "Bad method called.")

#undef QOR_XML_EXCEPTION

// Errors that take their message from the caller.
class QorSerializeError : public QorException {
 public:
  explicit QorSerializeError(const char* message) : QorException(message, 1) {}
};
class QorWriterError : public QorSerializeError {
 public:
  explicit QorWriterError(const char* message) : QorSerializeError(message) {}
};
class QorReaderError : public QorSerializeError {
 public:
  explicit QorReaderError(const char* message) : QorSerializeError(message) {}
};
