/*
 * Holds one report design as five texts, each paired with a flag that its setter raises and
 * nothing here lowers. The flag tells a value given as empty from one not given at all, which the
 * text alone can't show.
 */
#pragma once
#include <QString>

// One stored design as the service writes it: only the specified properties are written;
// a missing element reads as empty and unspecified.
class TModulRaporListesi {
 public:
  QString UUID() const { return uuid_; }
  QString MODULID() const { return modulId_; }
  QString FORMCLASS() const { return formClass_; }
  QString REPORTNAME() const { return reportName_; }
  QString XML() const { return xml_; }
  // The comma joins both assignments into one statement. The flag rises for empty text too: after
  // SetUUID("") UUID() is empty and UUID_Specified() is true.
  void SetUUID(const QString& v) { uuid_ = v, uuidSet_ = true; }
  void SetMODULID(const QString& v) { modulId_ = v, modulIdSet_ = true; }
  void SetFORMCLASS(const QString& v) { formClass_ = v, formClassSet_ = true; }
  void SetREPORTNAME(const QString& v) { reportName_ = v, reportNameSet_ = true; }
  void SetXML(const QString& v) { xml_ = v, xmlSet_ = true; }
  bool UUID_Specified() const { return uuidSet_; }
  bool MODULID_Specified() const { return modulIdSet_; }
  bool FORMCLASS_Specified() const { return formClassSet_; }
  bool REPORTNAME_Specified() const { return reportNameSet_; }
  bool XML_Specified() const { return xmlSet_; }

 private:
  QString uuid_, modulId_, formClass_, reportName_, xml_;
  bool uuidSet_ = false, modulIdSet_ = false, formClassSet_ = false, reportNameSet_ = false, xmlSet_ = false;
};
