// A CSV file that is created (or replaced, or with append opened at its end)
// only when the first row that counts is added: a command that fails before
// that leaves an existing file as it was.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

class DeferredCsvFile {
 public:
  static constexpr qsizetype kMostPendingRows = 10000;

  DeferredCsvFile(const QString& path, bool append) : path_(path), append_(append) {}

  // Whether the file could be created or written at all, asked before
  // anything starts; reason: why not, where the name stands for something a
  // file may not be written over (see common/RegularFile.h).
  bool Writable(QString& reason) const;

  // The header line, written into a new or empty file before the first row.
  void SetHeader(const QString& header) { header_ = header; }

  // Adds a row; the rows before the first one that opens the file are kept
  // (the latest kMostPendingRows) and written with it. False when the file
  // cannot be written; Reason() may then say why.
  bool Add(const QString& row, bool opens);
  const QString& Reason() const { return reason_; }

  bool Opened() const { return file_.isOpen(); }
  const QString& Path() const { return path_; }

 private:
  QString path_;
  bool append_;
  QString header_;
  QStringList pending_;
  QFile file_;
  QString reason_;
};
