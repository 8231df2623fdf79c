#pragma once
// What every benchmark stands on: a home for this run (a copy of the cached scaled
// database, so writes never reach the cache), the data module with its company
// connection on it as the program opens it, and a second connection for the raw side.
#include <QString>
#include <memory>

class RawConnection;
class TNorvaneDB;
class TFSDM;

class BenchEnv {
 public:
  // The first call makes the run's home and opens both connections.
  static BenchEnv& get();
  // Closes the connections and removes the run's home (end of main).
  static void shutdown();

  const QString& home() const { return home_; }
  QString companyDb() const;
  TNorvaneDB& db() const;          // FSDM->DB, logged in as a cashier
  RawConnection& raw() const { return *raw_; }

  ~BenchEnv();

 private:
  BenchEnv();
  QString home_;
  std::unique_ptr<TFSDM> sdm_;
  std::unique_ptr<RawConnection> raw_;
};
