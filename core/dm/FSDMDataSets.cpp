// The data module's datasets and data sources: each under its name, on its table and
// connection, with its designed order, filter and master link; none is opened here.
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/DataSource.h"
#include "core/dm/FSDM.h"
#include "core/login/KullaniciTablosu.h"

// Builds the data module's datasets on their connections, ties details to masters, attaches event
// handlers and finally wraps a selection of them in named data sources. The connection pointers
// DB, DBEnt, DBSetup, DBS and DBD are passed by value, so they have to be set before this runs.
// Order matters inside too: a master must exist before its detail is made, and the data sources
// come last because they take the dataset pointers as they stand.
void TFSDM::VeriSetleriniYarat() {
  // Leaving out the table gives an empty eTableName, as the scratch queries have. The small
  // helpers after this one return the dataset they were given, so calls can be nested around make.
  auto make = [this](const char* name, TNorvaneDB* db, const char* table = "") {
    auto* ds = new TDDSet(this);
    ds->setObjectName(QString::fromLatin1(name));
    ds->SetConnection(db);
    ds->eTableName = QString::fromLatin1(table);
    return ds;
  };
  auto ordered = [](TDDSet* ds, const char* order) {
    ds->eOrder = QString::fromLatin1(order);
    return ds;
  };
  auto filtered = [](TDDSet* ds, const char* filter) {
    ds->eFilter = QString::fromLatin1(filter);
    return ds;
  };
  auto detail = [](TDDSet* ds, TDDSet* master, const char* link) {
    ds->SetMasterSource(master);
    ds->eMasterDetayFilter = QString::fromLatin1(link);
    return ds;
  };

  // Scratch queries of the SQL routines and reports.
  q = make("q", DB);
  q2 = make("q2", DB);
  q3 = make("q3", DB);
  q4 = make("q4", DB);
  q5 = make("q5", DB);
  q6 = make("q6", DB);
  qRapor = make("qRapor", DB);
  qRapor2 = make("qRapor2", DB);
  qRapor3 = make("qRapor3", DB);
  qRapor4 = make("qRapor4", DB);
  qL = make("qL", DB);
  qCount = make("qCount", DB);
  qCombo = make("qCombo", DB);
  qDummy = make("qDummy", DB);
  qXML = make("qXML", DB);
  qXML2 = make("qXML2", DB);
  qAktar = make("qAktar", DB);
  qRaporTarih = make("qRaporTarih", DB);
  qFRF = make("qFRF", DB);
  qDept = make("qDept", DB);
  tDestAdo = make("tDestAdo", DB);
  tSrcAdo = make("tSrcAdo", DB);

  qConfig = make("qConfig", DB, "CONFIG");
  tKonfig = make("tKonfig", DB, "CONFIG");
  // The condition is false for every row, so a query with it yields the columns but no stored
  // rows. qConfig and tKonfig are on the same table without it.
  tCONFIG = filtered(make("tCONFIG", DB, "CONFIG"), "1=0");
  qEnt = make("qEnt", DBEnt);
  qConfigEnt = make("qConfigEnt", DBEnt);

  tUser = make("tUser", DB, "USER");
  tUser->BeforeDelete = [](TDDSet& ds) { tUserBeforeDelete(ds); };
  tUser->OnNewRecord = [](TDDSet& ds) { tUserNewRecord(ds); };
  tLU_User = make("tLU_User", DB, "USER");
  // ISNULL puts the code in place of a null name: ADI null with KODU K7 gives K7. An ADI that is
  // an empty text stays empty.
  tLU_User->eColumns = QStringLiteral("USERID,KODU,ISNULL(ADI,KODU) AS ADI,GOREVI,GRUBU,DEPT");
  tUserD = detail(make("tUserD", DB, "USERD"), tUser, "KODU = :KODU");
  // Newest day first, and within one day the latest time first.
  tLog = ordered(make("tLog", DB, "LOG"), "TARIH DESC,SAAT DESC");
  tMesaj = make("tMesaj", DB, "MESAJ");
  tMesaj->OnNewRecord = [](TDDSet& ds) { tMesajNewRecord(ds); };
  tRehber = ordered(make("tRehber", DB, "REHBER"), "ADISOYADI");
  tDoviz = make("tDoviz", DB, "DOVIZ");
  tDoviz->AfterOpen = [](TDDSet& ds) { tDovizAfterOpen(ds); };
  tDovizD = detail(make("tDovizD", DB, "DOVIZISL"), tDoviz, "KODU = :KODU");
  tDovizD->OnNewRecord = [](TDDSet& ds) { tDovizDNewRecord(ds); };
  // Same table as tDovizD but with no master, so its rows do not depend on the current tDoviz row.
  // Each has its own new-record handler.
  tKurGir = make("tKurGir", DB, "DOVIZISL");
  tKurGir->OnNewRecord = [](TDDSet& ds) { tKurGirNewRecord(ds); };
  tPtarih = make("tPtarih", DB, "PTARIH");
  tSube = make("tSube", DB, "SUBELER");
  // NOLOCK reads without shared locks, so the query does not wait for writers but may show rows
  // that are not committed yet.
  tSube->CommandText = QStringLiteral("SELECT  * FROM [SUBELER] WITH(NOLOCK) ");
  tSehir = make("tSehir", DB, "SEHIR");
  tSehir->CommandText = QStringLiteral("SELECT  * FROM [SEHIR] WITH(NOLOCK) ");
  tFaaliyetPlan = ordered(make("tFaaliyetPlan", DB, "FAALIYET_PLAN"), "KODU");
  // KODAD joins code and description: 10 and Kira give "10 Kira". In SQL a null on either side
  // makes KODAD null.
  tFaaliyetPlan->eColumns = QStringLiteral("FAALIYETID,KODU,ACIKLAMA,KODU+' '+ACIKLAMA AS KODAD,DOVTURU");
  tHesapKod = make("tHesapKod", DB, "MUH_HESAP");
  TSAYACLAR = filtered(make("TSAYACLAR", DB, "SAYACLAR"), "1=0");
  TTBL_NOTLAR = filtered(make("TTBL_NOTLAR", DB, "TBL_NOTLAR"), "1=0");
  TFORMLAR = make("TFORMLAR", DB, "FORMLAR");

  tLangCode = make("tLangCode", DBSetup, "LANGCODE");
  tSIRKETLER = ordered(make("tSIRKETLER", DBSetup, "SIRKETLER"), "SIRKETADI");
  tSIRKETLER->BeforeOpen = [](TDDSet& ds) { tSIRKETLERBeforeOpen(ds); };
  TSABITLER = ordered(make("TSABITLER", DBSetup, "OPTIONS"), "NAME");
  TILLER = ordered(make("TILLER", DBSetup, "CITIES"), "NAME");
  // Location levels 1 to 5; the first three refuse to lose a row that has rows under it.
  TULKE = filtered(ordered(make("TULKE", DBSetup, "LOCATIONS"), "NAME"), "REFID IS NULL OR REFID = -1");
  // The five location datasets share one table, and a row points to its parent through REFID. Here
  // REFID is matched with the ID of the TULKE row, so moving in the master changes which rows
  // belong to this list.
  TSEHIRLER = detail(ordered(make("TSEHIRLER", DBSetup, "LOCATIONS"), "NAME"), TULKE, "REFID = :ID");
  TSEHIRLER->eSubeZorunlu = true;
  TILCE = detail(ordered(make("TILCE", DBSetup, "LOCATIONS"), "NAME"), TSEHIRLER, "REFID = :ID");
  // TMAHALLE and TSEMT hang on the same TILCE row with the same link, so only REFTYPE keeps them
  // apart, 4 here and 5 in the next.
  TMAHALLE = filtered(detail(ordered(make("TMAHALLE", DBSetup, "LOCATIONS"), "NAME"), TILCE, "REFID = :ID"), "REFTYPE=4");
  TSEMT = filtered(detail(ordered(make("TSEMT", DBSetup, "LOCATIONS"), "NAME"), TILCE, "REFID = :ID"), "REFTYPE=5");
  // The tag is the position in the list below, so the order there must stay as it is: TMAHALLE
  // gets 4 and TSEMT 5, the same numbers as in their REFTYPE filters.
  int tag = 1;
  for (TDDSet* ds : {TULKE, TSEHIRLER, TILCE, TMAHALLE, TSEMT}) {
    // The tag is captured by value, so each handler keeps its own number. A reference would share
    // one counter that is gone when this function returns.
    ds->OnNewRecord = [tag](TDDSet& d) { LocationOnNewRecord(d, tag); };
    if (tag <= 3) ds->BeforeDelete = [tag](TDDSet& d) { ForeignCheck(d, tag); };
    ++tag;
  }
  TDESIGNES = make("TDESIGNES", DBSetup, "DESIGNES");

  tS = make("tS", DBS);
  tD = make("tD", DBD);

  struct Link {
    const char* name;
    TDDSet* ds;
  };
  // The pointers are copied here, so every dataset named must already have been made. dsq and
  // dsGrafik share q, so new rows in q concern both.
  const Link links[] = {
      {"dsUser", tUser},       {"dsUserD", tUserD},         {"dsLog", tLog},
      {"dsMesaj", tMesaj},     {"dsRehber", tRehber},       {"dsDoviz", tDoviz},
      {"dsDovizD", tDovizD},   {"dsKurGir", tKurGir},       {"dsKonfig", tKonfig},
      {"dsrapor", qRapor},     {"dsq", q},                  {"dsGrafik", q},
      {"dsSube", tSube},       {"dsLU_User", tLU_User},     {"dsFaaliyetPlan", tFaaliyetPlan},
      {"dshesapkod", tHesapKod}, {"dsLangCode", tLangCode}, {"dsSIRKETLER", tSIRKETLER},
      {"dsSABITLER", TSABITLER}, {"dsILLER", TILLER},       {"dsSehir", tSehir},
      {"DSULKE", TULKE},       {"DSSEHIRLER", TSEHIRLER},   {"DSILCE", TILCE},
      {"DSMAHALLE", TMAHALLE}, {"DSSEMT", TSEMT},
  };
  for (const Link& l : links) {
    auto* source = new TDataSource(QString::fromLatin1(l.name), l.ds, this);
    // Only these two sources are stored in members here; the others are known by their object
    // name. The comparison is case-sensitive, so a changed spelling in the list would leave the
    // member unset.
    if (source->objectName() == QLatin1String("dsq")) dsq = source;
    if (source->objectName() == QLatin1String("dsSube")) dsSube = source;
  }
}
