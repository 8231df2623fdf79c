/*
 * Fills the framework's Later() hooks with functions of the services library, so callers reach the
 * web service and the FTP transfers through the hooks alone.
 */
#include "services/ServislerKur.h"

#include "core/dm/LaterServices.h"
#include "services/ftp/FtpAktarim.h"
#include "services/phonebook/Rehber.h"
#include "services/soap/KavroServis.h"

void ServislerKur() {
  LaterServices& l = Later();
  // The SOAP client is fetched when the hook is called, not while it is being installed.
  l.KavroStdReportsSet = [](const QString& uuid, const QString& modulId, const QString& formClass, const QString& name,
                            const QString& xml) {
    return GetKavroServisSoap()->StdReports_Set(uuid, modulId, formClass, name, xml);
  };
  l.KavroStdReportsGet = [](const QString& modulId, const QString& formClass) {
    QList<ModulRaporListesi> out;
    // The fields are copied by position, so their order here must match the members of
    // ModulRaporListesi.
    for (const TModulRaporListesi& i : GetKavroServisSoap()->StdReports_Get(modulId, formClass))
      out.append({i.UUID(), i.MODULID(), i.FORMCLASS(), i.REPORTNAME(), i.XML()});
    return out;
  };
  l.FtpDosyaIndir = [](const QString& files, const QString& folder) { return FtpDosyaIndir(files, folder); };
  l.FtpDosyaYukle = [](const QString& files, const QString& folder) { return FtpDosyaYukle(files, folder); };
  l.FtpDizinIndir = [](const QString& remote, const QString& local) { return FtpDizinIndir(remote, local); };
  // The phone book (and its SMS dialog) for the standard forms' openers.
  RehberKaydet();
  // Comes last, once the hooks above are set.
  LaterKuruldu(QStringLiteral("services"));
}
