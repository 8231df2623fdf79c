-- Demo stays, cards and money rows, loaded into the demo home that ./scripts/run makes
-- (and by the desk's tests): a hotel stay, the desk's own stay and its cards.
-- Separator: a line holding ";;".

-- A hotel stay in room 101 (not the desk's) and the desk's own stay in room GISEMO, as the
-- desk makes it on its first start when none is in house.
INSERT INTO RES (KNO, DURUM, KONAKLAMA, ODANO, ODATIPI, ODA, KISI, EK, COCUK, COCUK2, UCCK, FCCK,
                 CITARIHI, COUTTARIHI, MADI1, ODEMESEKLI, ACENTAID, FIYATKODU) VALUES
  (1, 'I', 'BB', '101', 'DBL', 1, 2, 0, 0, 0, 0, 0, '2026-01-08 00:00:00', '2026-01-15 00:00:00',
   'Deniz Kaya', 'NAKIT', -1, 'RACK'),
  (2, 'I', 'SOLD', 'GISEMO', NULL, 0, 0, 0, 0, 0, 0, 0, '2026-01-01 00:00:00', '2027-01-01 00:00:00',
   'GISEMO Islemleri', 'KREDI', -1, 'MANUAL')
;;
-- Guests: the hotel guest, an open named card (1001), a returned card (its number carries
-- the closing '.'), an instant card (9001).
INSERT INTO REZKISI (REZKISIID, KNO, MKARTNO, AD, SOYAD, TELEFON, KTIPI, CI, CO, CITARIHI, COUTTARIHI, GIZLI) VALUES
  (1, 1, NULL, 'Deniz', 'Kaya', '05320000001', NULL, 1, 0, '2026-01-08 00:00:00', '2026-01-15 00:00:00', 0),
  (2, 2, '1001', 'Ayşe', 'Yılmaz', '05320000002', 'Çocuk', 0, 0, NULL, NULL, 0),
  (3, 2, '1002.', 'Mehmet', 'Demir', '05320000003', 'Ücretsiz', 0, 1, NULL, NULL, 0),
  (4, 2, '9001', 'Anlık', 'Kart', NULL, 'Çocuk', 0, 0, NULL, NULL, 1)
;;
-- Money rows: card 1001 loaded 200 in cash with the card fee of 5 (balance 195); card 1002
-- loaded 100 by credit card with the fee, the fee reversed and 100 refunded in cash.
INSERT INTO FOLYOISL (FOLYOISLID, FOLYONO, ILKKNO, RECID, DEPT, GELIRGRUBU, TARIH, SAAT, IADE, BORC, DOVIZTUTAR,
                      DOVIZKODU, ENO, NOTE, YETKILI) VALUES
  (1, 2, 2, 2, '90', NULL, '2026-01-10 00:00:00', '10:15:00', NULL, -200, -200, '', '1001', 'Para Yukleme', 'S'),
  (2, 2, 2, 2, '07', '12', '2026-01-10 00:00:00', '10:15:00', NULL, 5, 5, '', '1001', 'Kart Ucreti', 'S'),
  (3, 2, 2, 3, '91', NULL, '2026-01-11 00:00:00', '11:00:00', NULL, -100, -100, '', '1002', 'Para Yukleme', 'S'),
  (4, 2, 2, 3, '07', '12', '2026-01-11 00:00:00', '11:00:00', NULL, 5, 5, '', '1002', 'Kart Ucreti', 'S'),
  (5, 2, 2, 3, '07', '12', '2026-01-11 00:00:00', '16:40:00', 'E', -5, -5, '', '1002', 'Kart Ucreti', 'S'),
  (6, 2, 2, 3, '90', NULL, '2026-01-11 00:00:00', '16:40:00', 'E', 100, 100, '', '1002', 'Para Iade Edildi', 'S')
;;
